// IEEE_HANDLER: the handler table, the trap masks it changes, and traps
// that call the attached procedure and then go on.
#include <gtest/gtest.h>

#include <signal.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "fpu/ieee_handler.h"
#include "frame/abi.h"
#include "platform/errors.h"
#include "support/child.h"
#include "test_fpu_support.h"

using namespace fpu_test;
using testing_support::run_in_child;

namespace {

// Procedures as a program attaches them: they print what they were called
// with.
void proc_p(std::int32_t sig, std::int32_t code) { std::printf("P(%d, %x)\n", sig, code); }
void proc_q(std::int32_t sig, std::int32_t code) { std::printf("Q(%d, %x)\n", sig, code); }

const std::intptr_t P = reinterpret_cast<std::intptr_t>(&proc_p);
const std::intptr_t Q = reinterpret_cast<std::intptr_t>(&proc_q);

std::intptr_t handler(const std::string& action, const std::string& exception, std::intptr_t h = 0) {
  return IEEE_HANDLER(action.data(), exception.data(), h, action.size(), exception.size());
}

// The C run-time encoding of the trap masks, as the thread has them.
std::uint32_t masks() { return plat::_controlfp(0, 0) & plat::kMcwEm; }

// Whether general_handler is installed for SIGFPE (and leaves it installed).
bool general_handler_installed() {
  plat::FpeHandler h = plat::signal(plat::kSIGFPE, plat::sigfpe_default());
  plat::signal(plat::kSIGFPE, h);
  return h == &dravport::fpu::general_handler;
}

// The handler table is process-wide: each test runs in a child of its own.
void in_child(const std::function<void()>& body, const std::string& out, int signal = 0) {
  auto r = run_in_child(
      [&] {
        reset_fp();
        body();
      },
      {}, 10);
  EXPECT_EQ(r.out, out);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.signal, signal);
  if (signal == 0) EXPECT_TRUE(r.exited && r.status == 0);
}

TEST(IeeeHandler, WordsInAnyCaseAndFirstAndSecondSet) {
  in_child(
      [] {
        EXPECT_EQ(handler("SeT", "OverFlow  ", P), 0);
        EXPECT_EQ(handler("set  x", "OVERFLOW", Q), P);
        EXPECT_EQ(handler("GET", "overflow"), Q);
        EXPECT_EQ(masks(), plat::kMcwEm & ~plat::kEmOverflow);
        EXPECT_TRUE(general_handler_installed());
      },
      "");
}

TEST(IeeeHandler, AllFillsEverySlotAndClearAllEmptiesThem) {
  in_child(
      [] {
        EXPECT_EQ(handler("set", "all", P), 0);
        EXPECT_EQ(masks(), 0u);  // the denormal exception is unmasked as well
        const char* words[] = {"inexact", "division", "underflow", "overflow", "invalid", "all", "common"};
        for (const char* w : words) EXPECT_EQ(handler("get", w), P) << w;
        EXPECT_EQ(handler("clear", "all"), P);
        for (const char* w : words) EXPECT_EQ(handler("get", w), 0) << w;
        EXPECT_EQ(masks(), plat::kMcwEm);
      },
      "");
}

TEST(IeeeHandler, CommonLeavesInexactAndUnderflowAlone) {
  in_child(
      [] {
        handler("set", "inexact", Q);
        EXPECT_EQ(handler("set", "common", P), 0);
        EXPECT_EQ(handler("get", "overflow"), P);
        EXPECT_EQ(handler("get", "division"), P);
        EXPECT_EQ(handler("get", "invalid"), P);
        EXPECT_EQ(handler("get", "inexact"), Q);
        EXPECT_EQ(handler("get", "underflow"), 0);
        EXPECT_EQ(masks(), plat::kEmUnderflow | plat::kEmDenormal);
        EXPECT_EQ(handler("clear", "common"), P);
        EXPECT_EQ(handler("get", "overflow"), 0);
        EXPECT_EQ(handler("get", "inexact"), Q);
        EXPECT_EQ(masks(), plat::kMcwEm & ~plat::kEmInexact);
      },
      "");
}

TEST(IeeeHandler, ZeroOrOneMasksAndStillInstallsTheHandler) {
  in_child(
      [] {
        handler("set", "overflow", P);
        EXPECT_EQ(handler("set", "overflow", 1), P);
        EXPECT_EQ(masks(), plat::kMcwEm);
        EXPECT_EQ(handler("get", "overflow"), 1);
        plat::signal(plat::kSIGFPE, plat::sigfpe_default());
        EXPECT_EQ(handler("set", "division", 0), 0);
        EXPECT_TRUE(general_handler_installed());
        EXPECT_EQ(masks(), plat::kMcwEm);
      },
      "");
}

TEST(IeeeHandler, WordsThatNameNoSlotChangeNothing) {
  in_child(
      [] {
        EXPECT_EQ(handler("set", "denormal", P), 0);
        EXPECT_EQ(handler("get", "denormal"), 0);
        EXPECT_EQ(handler("clear", "", P), 0);
        EXPECT_EQ(handler("set", " overflow", P), 0);  // a leading blank: the empty word
        EXPECT_EQ(handler("reset", "overflow", P), 0);
        EXPECT_EQ(handler("get", "overflow"), 0);
        EXPECT_EQ(masks(), plat::kMcwEm);
        EXPECT_FALSE(general_handler_installed());
        EXPECT_EQ(IEEE_HANDLER(nullptr, "overflow", P, 0, 8), 0);
      },
      "");
}

TEST(IeeeHandler, MinusOneAborts) {
  auto r = run_in_child([] { handler("set", "overflow", -1); });
  EXPECT_TRUE(testing_support::ended_by_abort(r));
}

TEST(IeeeHandler, NoMemoryForTheWords) {
  in_child(
      [] {
        plat::set_errno(0);
        const char* word = "set";
        auto huge = std::numeric_limits<dravport::abi::charlen>::max() - 1;  // no memory for it
        EXPECT_EQ(IEEE_HANDLER(word, "overflow", P, 3, huge), 12);
        EXPECT_EQ(plat::get_errno(), 12);
        EXPECT_EQ(handler("get", "overflow"), 0);
        EXPECT_EQ(masks(), plat::kMcwEm);
      },
      "");
}

// Traps: each operation raises one exception; the procedure attached to it
// is called with (8, code), and the program goes on with the masked result.
double overflow_op() { return multiply(1e308, 10.0); }
double division_op() { return divide(-1.0, 0.0); }
double invalid_op() { return divide(0.0, 0.0); }
double underflow_op() { return multiply(1e-300, 1e-300); }

// The x87 unit reports an exception at its next instruction: the program
// must still go on with the masked result of the one that raised it, and
// with its register stack intact.
long double x87_multiply(long double a, long double b) {
  volatile long double x = a, y = b;
  volatile long double r = x * y;
  return r;
}
double x87_narrow(long double a) {
  volatile long double x = a;
  volatile double r = static_cast<double>(x);
  return r;
}
// A narrowing store whose overflow the next instruction reports.
long double x87_narrow_then_load(long double a) {
  volatile long double x = a;
  volatile float narrowed;
  asm volatile("fstps %0\n\tfwait" : "=m"(narrowed) : "t"(x) : "st");
  return narrowed;
}

bool x87_stack_empty() {
  struct {
    std::uint16_t cw, pad0, sw, pad1, tw, pad2;
    std::uint32_t rest[5];
  } env;
  asm volatile("fwait; fnstenv %0; fldenv %0" : "=m"(env));  // a pending exception first
  return env.tw == 0xFFFF;
}

constexpr long double kInf = std::numeric_limits<long double>::infinity();

TEST(IeeeHandlerTrap, CallsTheProcedureAndGoesOnWithTheMaskedResult) {
  struct Case {
    const char* word;
    long double (*operation)();
    int code;
    bool (*masked_result)(long double);
  };
  const Case cases[] = {
      // SSE
      {"overflow", [] { return (long double)overflow_op(); }, 0x84, [](long double r) { return r == kInf; }},
      {"division", [] { return (long double)division_op(); }, 0x83, [](long double r) { return r == -kInf; }},
      {"invalid", [] { return (long double)invalid_op(); }, 0x81, [](long double r) { return std::isnan(r); }},
      {"underflow", [] { return (long double)underflow_op(); }, 0x85, [](long double r) { return r == 0; }},
      {"inexact", [] { return (long double)divide(1.0, 3.0); }, 0x86,
       [](long double r) { return r == (long double)(1.0 / 3.0); }},
      // x87
      {"division", [] { return divide_x87(-1.0L, 0.0L); }, 0x83, [](long double r) { return r == -kInf; }},
      {"invalid", [] { return divide_x87(0.0L, 0.0L); }, 0x81, [](long double r) { return std::isnan(r); }},
      {"overflow", [] { return x87_multiply(1e4000L, -1e4000L); }, 0x84, [](long double r) { return r == -kInf; }},
      {"overflow", [] { return x87_narrow_then_load(1e4000L); }, 0x84, [](long double r) { return r == kInf; }},
      {"underflow", [] { return x87_multiply(1e-2470L, 1e-2470L); }, 0x85,
       // a denormal, not the wrapped value
       [](long double r) { return r > 0 && r < std::numeric_limits<long double>::min(); }},
      {"inexact", [] { return divide_x87(1.0L, 3.0L); }, 0x86, [](long double r) { return r == 1.0L / 3.0L; }},
  };
  for (const Case& c : cases) {
    char expected_out[64];
    std::snprintf(expected_out, sizeof expected_out, "P(8, %x)\ngoes on\n", c.code);
    in_child(
        [&] {
          handler("set", c.word, P);
          long double r = c.operation();
          std::printf("goes on\n");
          EXPECT_TRUE(c.masked_result(r)) << c.word << ' ' << r;
          EXPECT_TRUE(x87_stack_empty()) << c.word;
          // The flag is raised, and the exception is now masked: no second trap.
          EXPECT_NE(ieee_flags("get", "exception", c.word).out.find(c.word), std::string::npos);
          c.operation();
        },
        expected_out);
  }
}

TEST(IeeeHandlerTrap, EachTrapOfAnotherExceptionCallsTheProcedureAgain) {
  in_child(
      [] {
        handler("set", "common", P);
        overflow_op();
        division_op();
        invalid_op();
        overflow_op();  // masked by now
        std::printf("end\n");
      },
      "P(8, 84)\nP(8, 83)\nP(8, 81)\nend\n");
}

TEST(IeeeHandlerTrap, TheProcedureServesEveryThreadButTheMasksAreTheThreads) {
  in_child(
      [] {
        handler("set", "overflow", P);
        std::thread other([] {
          reset_fp();
          overflow_op();  // masked in this thread: no call
          std::printf("other thread\n");
          plat::_controlfp(0, plat::kEmOverflow);
          overflow_op();
        });
        other.join();
        overflow_op();
      },
      "other thread\nP(8, 84)\nP(8, 84)\n");
}

TEST(IeeeHandlerTrap, ADenormalOperandTrapIsReportedAndCallsNothing) {
  in_child(
      [] {
        handler("set", "invalid", P);
        plat::_controlfp(0, plat::kEmDenormal);
        double r = multiply(1e-310, 1.0);
        EXPECT_EQ(r, 1e-310);
      },
      "ieee_handler () / general_handler () ERROR: num = 82 not valid\n");
}

TEST(IeeeHandlerTrap, ASlotWithoutProcedureCallsNothing) {
  in_child(
      [] {
        handler("set", "overflow", 1);
        ieee_flags("set", "mask", "overflow");  // the trap is enabled again
        EXPECT_EQ(overflow_op(), std::numeric_limits<double>::infinity());
        std::printf("went on\n");
      },
      "went on\n");
}

TEST(IeeeHandlerTrap, ASignalSentByTheProgramHasNoException) {
  in_child(
      [] {
        handler("set", "overflow", P);
        raise(SIGFPE);
      },
      "ieee_handler () / general_handler () ERROR: num = 8c not valid\n");
}

TEST(IeeeHandlerTrap, AnIntegerDivisionByZeroEndsTheProcess) {
  in_child(
      [] {
        handler("set", "all", P);
        volatile int a = 1, b = 0;
        volatile int c = a / b;
        (void)c;
      },
      "", SIGFPE);
}

TEST(IeeeHandlerTrap, WithoutAHandlerATrapEndsTheProcess) {
  in_child(
      [] {
        ieee_flags("set", "mask", "overflow");
        overflow_op();
      },
      "", SIGFPE);
}

TEST(FpeSignal, IgnoreGoesOnWithoutACallAndOtherSignalsAreRefused) {
  in_child(
      [] {
        EXPECT_EQ(plat::signal(plat::kSIGFPE, plat::sigfpe_ignore()), plat::sigfpe_default());
        plat::_controlfp(0, plat::kEmOverflow);
        EXPECT_EQ(overflow_op(), std::numeric_limits<double>::infinity());
        EXPECT_EQ(plat::signal(plat::kSIGFPE, plat::sigfpe_default()), plat::sigfpe_ignore());
        plat::set_errno(0);
        EXPECT_EQ(plat::signal(11, plat::sigfpe_ignore()), plat::sigfpe_error());
        EXPECT_EQ(plat::get_errno(), 22);
        std::printf("went on\n");
      },
      "went on\n");
}

TEST(GeneralHandler, ReportsAWrongSignalAndGoesOn) {
  in_child(
      [] {
        handler("set", "overflow", P);
        dravport::fpu::general_handler(11, 0x84);
        dravport::fpu::general_handler(8, 0x87);
      },
      "ieee_handler () / general_handler () ERROR: sig = b not SIGFPE\nP(8, 84)\n"
      "ieee_handler () / general_handler () ERROR: num = 87 not valid\n");
}

TEST(IeeeHandlerTrap, AnX87StoreReportedLaterLeavesTheStackBalanced) {
  // The x87 reports the overflow of this store only after the value has
  // been copied on: the copy is not the masked value, but the store's pop
  // is done and nothing traps again.
  in_child(
      [] {
        handler("set", "overflow", P);
        x87_narrow(1e4000L);
        EXPECT_TRUE(x87_stack_empty());
        EXPECT_EQ(x87_narrow(1e4000L), std::numeric_limits<double>::infinity());  // masked now
      },
      "P(8, 84)\n");
}

}  // namespace

// A flag raised by IEEE_FLAGS is pending in the x87 unit with an
// instruction address that names no instruction (the saved-state format
// keeps only its low 32 bits). When a handler then unmasks it, the next x87
// instruction traps: the procedure is called and the program goes on, and
// the trap never reads code at that address.
TEST(IeeeHandlerTrap, AFlagRaisedByIeeeFlagsTrapsWithoutAnInstructionBehindIt) {
  struct Case {
    const char* exception;
    const char* out;
  };
  const Case cases[] = {{"inexact", "P(8, 86)\nend\n"}, {"overflow", "P(8, 84)\nend\n"}, {"invalid", "P(8, 81)\nend\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exception);
    in_child(
        [&] {
          x87_multiply(2.0L, 3.0L);  // some x87 arithmetic has run before
          ieee_flags("set", "exception", c.exception);
          handler("set", c.exception, P);
          x87_multiply(2.0L, 3.0L);
          std::printf("end\n");
        },
        c.out);
  }
}
