#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zk {
namespace {

TEST(Numbers, CLngRoundsHalfToEven) {
  struct Case { double in; int32_t out; };
  for (auto c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2}, Case{-2.5, -2},
                 Case{2.4999, 2}, Case{2.5001, 3}, Case{75.5, 76}, Case{3.5, 4}, Case{2147483647.4, 2147483647},
                 Case{-2147483648.4, INT32_MIN}})
    EXPECT_EQ(CLng(c.in), c.out) << c.in;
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
  struct Case { const char* in; double out; };
  for (auto c : {Case{"12abc", 12}, Case{"  -5000", -5000}, Case{"abc", 0}, Case{"", 0}, Case{"06", 6},
                 Case{"1.5e2x", 150}, Case{"1e", 1}, Case{".5", 0.5}, Case{"-", 0}, Case{"3,4", 3},
                 Case{"0.0029296875", 0.0029296875}})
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
  struct Case { double in; const char* out; };
  for (auto c : {Case{0, "0"}, Case{-0.0, "0"}, Case{1440, "1440"}, Case{-1, "-1"}, Case{0.5, "0.5"},
                 Case{-0.25, "-0.25"}, Case{2000, "2000"}, Case{1.0 / 3.0, "0.333333333333333"},
                 Case{123456789012, "123456789012"}, Case{1e20, "1E+20"}, Case{0.00001, "1E-05"},
                 Case{0.0001, "0.0001"}, Case{3.14159265358979, "3.14159265358979"},
                 // Either side of where whole numbers stop printing as plain integers.
                 Case{999999999999999, "999999999999999"}, Case{-999999999999999, "-999999999999999"},
                 Case{1e15, "1E+15"}, Case{-1e15, "-1E+15"}})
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

}  // namespace
}  // namespace zk
