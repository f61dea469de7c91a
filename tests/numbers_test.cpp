#include "core/numbers.h"
#include "core/trig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace zk {
namespace {

TEST(Numbers, CLngRoundsHalfToEven) {
  struct Case {
    double in;
    int32_t out;
  };
  for (auto c :
       {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2}, Case{-2.5, -2}, Case{2.4999, 2},
        Case{2.5001, 3}, Case{75.5, 76}, Case{3.5, 4}, Case{2147483647.4, 2147483647}, Case{-2147483648.4, INT32_MIN}})
    EXPECT_EQ(CLng(c.in), c.out) << c.in;
}

// The inline rounding gives what the C library's nearbyint gives, bit for bit,
// signed zeros, the edges of 2^52 and the values that are not numbers included.
TEST(Numbers, RoundHalfEvenMatchesNearbyint) {
  const double two52 = 4503599627370496.0;
  std::vector<double> values = {
      0.0,          -0.0,         0.5,         -0.5,         1.5,       2.5,   -2.5,   -0.3,     0.49999999999999994,
      1e-320,       two52,        two52 - 0.5, -two52 + 0.5, two52 + 1, 1e300, -1e300, INFINITY, -INFINITY,
      2147483647.5, -2147483648.5};
  for (int k = -40; k <= 40; ++k) values.push_back(k / 4.0 + 0.25 * (k % 3));
  for (double v : values)
    EXPECT_EQ(std::bit_cast<uint64_t>(RoundHalfEven(v)), std::bit_cast<uint64_t>(std::nearbyint(v))) << v;
  EXPECT_TRUE(std::isnan(RoundHalfEven(NAN)));
}

TEST(Numbers, ConversionsFailOnOverflow) {
  EXPECT_THROW(CLng(2147483647.5), GameError);
  EXPECT_THROW(CLng(-2147483649.0), GameError);
  EXPECT_THROW(CLng(NAN), GameError);
  EXPECT_EQ(CInt(32767.4), 32767);
  EXPECT_EQ(CInt(-32768.5), -32768);  // halves to even
  EXPECT_THROW(CInt(32767.5), GameError);
  EXPECT_THROW(CInt(-32769), GameError);
}

TEST(Numbers, IntFloors) {
  EXPECT_EQ(Int(2.7), 2);
  EXPECT_EQ(Int(-2.2), -3);
  EXPECT_EQ(Int(-0.0), 0);
  EXPECT_EQ(IntL(-0.5), -1);
  EXPECT_THROW(IntL(3e9), GameError);
}

TEST(Numbers, ValTakesTheLeadingNumericPart) {
  struct Case {
    const char* in;
    double out;
  };
  for (auto c :
       {Case{"12abc", 12}, Case{"  -5000", -5000}, Case{"abc", 0}, Case{"", 0}, Case{"06", 6}, Case{"1.5e2x", 150},
        Case{"1e", 1}, Case{".5", 0.5}, Case{"-", 0}, Case{"3,4", 3}, Case{"0.0029296875", 0.0029296875}})
    EXPECT_DOUBLE_EQ(Val(c.in), c.out) << c.in;
}

TEST(Numbers, StrictConversions) {
  EXPECT_EQ(ToInt16("150"), 150);
  EXPECT_EQ(ToInt16(" -640 "), -640);
  EXPECT_EQ(ToInt16("2.5"), 2);
  EXPECT_THROW(ToInt16("40000"), GameError);
  EXPECT_THROW(ToInt16("abc"), GameError);
  EXPECT_THROW(ToInt16(""), GameError);
  EXPECT_THROW(ToInt16("12x"), GameError);
  EXPECT_EQ(ToInt32("70000"), 70000);
  EXPECT_DOUBLE_EQ(ToDouble("0.5"), 0.5);
  EXPECT_FLOAT_EQ(ToSingle("0.9"), 0.9f);
}

// Texts become numbers the way the C library reads them, to the last bit: halfway
// cases, long mantissas, the "D" exponent, a leading "+", subnormals.
TEST(Numbers, TextsRoundAsTheCLibraryReadsThem) {
  const char* texts[] = {"0.1",
                         "+7.5",
                         ".5",
                         "5.",
                         "-0",
                         "1D3",
                         "2.5d-3",
                         "9007199254740993",
                         "9007199254740992.5000000000000000000001",
                         "0.30000000000000001665",
                         "1.7976931348623157e308",
                         "2.2250738585072011e-308",
                         "4.9e-324",
                         "2e-324",
                         "1e-400",
                         "123456789012345678901234567890",
                         "3.14159265358979323846264338327950288419716939937510"};
  for (const char* t : texts) {
    std::string c(t);
    for (char& ch : c)
      if (ch == 'd' || ch == 'D') ch = 'E';
    const double want = std::strtod(c.c_str(), nullptr);
    EXPECT_EQ(std::bit_cast<uint64_t>(Val(t)), std::bit_cast<uint64_t>(want)) << t;
    EXPECT_EQ(std::bit_cast<uint64_t>(ToDouble(t)), std::bit_cast<uint64_t>(want)) << t;
  }
  EXPECT_THROW(ToDouble("1e400"), GameError);  // too large is an overflow, not a number
}

TEST(Numbers, TextToBoolean) {
  EXPECT_TRUE(ToBool("true"));
  EXPECT_TRUE(ToBool("True"));
  EXPECT_FALSE(ToBool("FALSE"));
  EXPECT_TRUE(ToBool("1"));
  EXPECT_TRUE(ToBool("-1"));
  EXPECT_FALSE(ToBool("0"));
  EXPECT_THROW(ToBool("yes"), GameError);
  EXPECT_THROW(ToBool(""), GameError);
}

TEST(Numbers, GeneralFormat) {
  struct Case {
    double in;
    const char* out;
  };
  for (auto c :
       {Case{0, "0"}, Case{-0.0, "0"}, Case{1440, "1440"}, Case{-1, "-1"}, Case{0.5, "0.5"}, Case{-0.25, "-0.25"},
        Case{2000, "2000"}, Case{1.0 / 3.0, "0.333333333333333"}, Case{123456789012, "123456789012"},
        Case{1e20, "1E+20"}, Case{0.00001, "1E-05"}, Case{0.0001, "0.0001"}, Case{3.14159265358979, "3.14159265358979"},
        // Either side of where whole numbers stop printing as plain integers.
        Case{999999999999999, "999999999999999"}, Case{-999999999999999, "-999999999999999"}, Case{1e15, "1E+15"},
        Case{-1e15, "-1E+15"}})
    EXPECT_EQ(FormatNumber(c.in), c.out) << c.in;
  EXPECT_EQ(FormatSingle(0.9f), "0.9");
  EXPECT_EQ(FormatSingle(0.3333f), "0.3333");
  EXPECT_EQ(FormatSingle(62.5f), "62.5");
  EXPECT_EQ(FormatSingle(1.0f / 3.0f), "0.3333333");
}

TEST(Numbers, AtMaskFillsFromTheRight) {
  EXPECT_EQ(FormatMask("42", "@@@@@@@@@0"), "       420");
  EXPECT_EQ(FormatMask("0", "@@@@@@@@@@"), "         0");
  EXPECT_EQ(FormatMask("30", "@@@@"), "  30");
  EXPECT_EQ(FormatMask("99", "@@@"), " 99");
  EXPECT_EQ(FormatMask("12345", "@@@"), "12345");
}

}  // namespace
}  // namespace zk

#include "core/text_codec.h"

namespace zk {
namespace {

TEST(TextCodec, KanaAndTypedNamesSurviveTheRoundTrip) {
  for (const char* s : {"ｼｮｳｼﾞｮｷﾄｳﾁｭｳw", "ﾃｽﾄ", "+ﾀｲﾏｰ ", "SCORE 0", "リプレイ", "ﾃｽﾄリプレイ1"}) {
    const std::string game = GameText(s);
    EXPECT_EQ(Utf8Text(game), s);
  }
  EXPECT_EQ(GameText("ｱ").size(), 1u);
  EXPECT_EQ(static_cast<unsigned char>(GameText("｡")[0]), 0xA1);
  EXPECT_EQ(static_cast<unsigned char>(GameText("ﾟ")[0]), 0xDF);
  EXPECT_EQ(Utf8Text("\x85"), "\xEF\xBF\xBD");
}

// Arguments that the desktop's or the browser's C library rounds off by one bit
// (each library misses some of them); every build must give the correctly rounded
// value, or a game recorded on one plays back differently on the other.
TEST(Numbers, TrigIsCorrectlyRoundedOnEveryBuild) {
  struct Case {
    double (*f)(double);
    const char* name;
    double x, expected;
  };
  const Case cases[] = {
      {Sin, "sin", 0x1.1358e20bfc52bp+1, 0x1.ac2b6be67eddfp-1},
      {Sin, "sin", -0x1.3e94b5d2a6a8ap+0, -0x1.e4fa4b9abc568p-1},
      {Sin, "sin", 0x1.7a7745cf6829ap-3, 0x1.7850c280cc5dp-3},
      {Sin, "sin", -0x1.7ceef8449efcbp+0, -0x1.fe3f39554ee7dp-1},
      {Sin, "sin", -0x1.fe4ef3abaab91p+1, 0x1.7f06c0306b317p-1},
      {Cos, "cos", 0x1.52438432e3afp+1, -0x1.c1971a41cd63ap-1},
      {Cos, "cos", -0x1.51ea10ba08a48p+0, 0x1.fc4eaf33bc96bp-3},
      {Cos, "cos", -0x1.4eadca417bc24p+2, 0x1.fa1bdcbe57b73p-2},
      {Atan, "atan", 0x1.57cb8c2a79406p+2, 0x1.6301c43345f0dp+0},
      {Atan, "atan", -0x1.bc70eb2017cdp+0, -0x1.0c5754f5aa13dp+0},
      {Atan, "atan", 0x1.2fe80074395fp+0, 0x1.bdd323dc77069p-1},
      {Atan, "atan", -0x1.c7db29a6c9348p+4, -0x1.89246ad4f6fabp+0},
      // Exact values stay exact.
      {Sin, "sin", 0.0, 0.0},
      {Cos, "cos", 0.0, 1.0},
      {Atan, "atan", 0.0, 0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.f(c.x), c.expected) << c.name << "(" << c.x << ")";
  // The game's own pi (4 atan 1) is the double nearest pi.
  EXPECT_EQ(4.0 * Atan(1.0), 0x1.921fb54442d18p+1);
}

// Answers are remembered by argument: many more arguments than the table holds,
// asked in one order and then in another, and the signed zeros, give the same
// answers each time, and the cases above still hold after the table has churned.
TEST(Numbers, RememberedTrigAnswersEachArgumentItself) {
  std::vector<double> args;
  for (int k = 0; k < 5000; ++k) args.push_back((k % 2 ? -1.0 : 1.0) * k * 0.0123456789);
  std::vector<double> first;
  for (double x : args) first.push_back(Sin(x) + 2 * Cos(x) + 4 * Atan(x));
  for (size_t k = args.size(); k-- > 0;)
    EXPECT_EQ(Sin(args[k]) + 2 * Cos(args[k]) + 4 * Atan(args[k]), first[k]) << args[k];
  EXPECT_TRUE(std::signbit(Sin(-0.0)));
  EXPECT_FALSE(std::signbit(Sin(0.0)));
  EXPECT_EQ(Cos(-0.0), 1.0);
  EXPECT_EQ(Sin(0x1.1358e20bfc52bp+1), 0x1.ac2b6be67eddfp-1);
  EXPECT_EQ(Cos(0x1.52438432e3afp+1), -0x1.c1971a41cd63ap-1);
  EXPECT_EQ(Atan(0x1.57cb8c2a79406p+2), 0x1.6301c43345f0dp+0);
  EXPECT_TRUE(std::isnan(Sin(NAN)));
}

}  // namespace
}  // namespace zk
