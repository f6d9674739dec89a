// Renaming that never replaces what already has the new name.
#pragma once

#include "platform/posix/native.h"

namespace plat::posix {

// Renames from to `to` unless `to` exists: 0, or the Linux errno (EEXIST
// when it exists). Uses the kernel's no-replace rename where the file
// system has it, else link_or_placeholder_rename.
int rename_no_replace(const NativePath& from, const NativePath& to);

// The same for file systems without the no-replace rename: a file gets its
// new name as a hard link (which never replaces) and loses the old one; a
// directory is moved onto an empty directory made for it (mkdir never
// replaces; rename refuses a placeholder that is no longer empty).
int link_or_placeholder_rename(const NativePath& from, const NativePath& to);

}  // namespace plat::posix
