/*
 * Drives the converter one value at a time: the fixture sets Mode and Digits, fires doConvert with
 * an incoming value and expects exactly one string on onResult. The tests pin down the character
 * mode (the low byte of the integer), the hexadecimal mode (upper case, padded to a width from the
 * low four bits of Digits, negatives as their 32-bit pattern), how any input becomes an integer,
 * and the decimal text that every other mode gives.
 */
#include "elements/zelConvertor.h"

#include <gtest/gtest.h>

#include "tests/unit/elementTestSupport.h"
#include "tests/unit/testSupport.h"

namespace {

// The upload scheme's two converters are stored with these numbers.
static_assert(TZelConvertor::ToChar == 4 && TZelConvertor::ToHex == 6);

struct ConvertorFixture : ::testing::Test {
    DispatchOn on;
    TZelConvertor convertor;
    TRecorder out;

    void SetUp() override { convertor.onResult = out.Link(); }
    std::string Convert(int mode, int digits, TData incoming) {
        convertor.Mode = mode;
        convertor.Digits = digits;
        // Clearing the record before each fire lets Count and Value(0) refer to this conversion
        // alone, since each test calls Convert several times.
        out.own.clear();
        Fire(MakeLink<&TZelConvertor::doConvert>(0, &convertor), std::move(incoming));
        EXPECT_EQ(out.Count(), 1u);
        // When no result came, the expectation above already fails; the empty string keeps
        // Value(0) from being read on an empty record.
        return out.Count() ? out.Value(0).StrValue : "";
    }
};

TEST_F(ConvertorFixture, CodeToCharacter) {
    EXPECT_EQ(Convert(TZelConvertor::ToChar, 1, MakeInt(65)), "A");
    EXPECT_EQ(Convert(TZelConvertor::ToChar, 1, MakeInt(0)), std::string(1, '\0'));
    // Only the low byte is kept: 256 is 0x100 and gives 0, while -1 and 0x1FF both end in 0xFF.
    EXPECT_EQ(Convert(TZelConvertor::ToChar, 1, MakeInt(256)), std::string(1, '\0'));
    EXPECT_EQ(Convert(TZelConvertor::ToChar, 1, MakeInt(-1)), std::string(1, '\xFF'));
    EXPECT_EQ(Convert(TZelConvertor::ToChar, 1, MakeInt(0x1FF)), std::string(1, '\xFF'));
    EXPECT_EQ(out.Value(0).Tag(), TypeStr);
}

TEST_F(ConvertorFixture, IntegerToHexadecimal) {
    EXPECT_EQ(Convert(TZelConvertor::ToHex, 1, MakeInt(9)), "9");
    EXPECT_EQ(Convert(TZelConvertor::ToHex, 1, MakeInt(171)), "AB");
    EXPECT_EQ(Convert(TZelConvertor::ToHex, 1, MakeInt(255)), "FF");
    EXPECT_EQ(Convert(TZelConvertor::ToHex, 4, MakeInt(10)), "000A");
    // A width of zero still prints the single digit of zero.
    EXPECT_EQ(Convert(TZelConvertor::ToHex, 0, MakeInt(0)), "0");
    // Negative numbers print as their 32-bit two's-complement pattern, so -1 gives eight F digits.
    EXPECT_EQ(Convert(TZelConvertor::ToHex, 1, MakeInt(-1)), "FFFFFFFF");
    EXPECT_EQ(Convert(TZelConvertor::ToHex, 1, MakeInt(INT32_MIN)), "80000000");
}

TEST_F(ConvertorFixture, DigitsUseTheLowFourBits) {
    EXPECT_EQ(Convert(TZelConvertor::ToHex, -1, MakeInt(1)), "000000000000001");  // -1 gives 15 digits
    EXPECT_EQ(Convert(TZelConvertor::ToHex, 15, MakeInt(1)), "000000000000001");
    EXPECT_EQ(Convert(TZelConvertor::ToHex, 16, MakeInt(1)), "1");  // 16 has low bits 0
    // 18 is 0x12, whose low four bits give a width of 2.
    EXPECT_EQ(Convert(TZelConvertor::ToHex, 18, MakeInt(1)), "01");
    EXPECT_EQ(Convert(TZelConvertor::ToHex, 2, MakeInt(0x12345)), "12345");  // never truncated
}

TEST_F(ConvertorFixture, TheNumberIsReadAsAnInteger) {
    EXPECT_EQ(Convert(TZelConvertor::ToHex, 1, MakeStr("26")), "1A");
    EXPECT_EQ(Convert(TZelConvertor::ToHex, 1, MakeStr("x")), "0");
    EXPECT_EQ(Convert(TZelConvertor::ToHex, 1, MakeReal(2.5)), "2");
    EXPECT_EQ(Convert(TZelConvertor::ToHex, 1, TData()), "0");
    TSource source(MakeInt(0x41));
    // With Data linked, the number is read from that link and not from the incoming value: 0x41
    // wins over 0x42 and gives A.
    convertor.Data = source.Link();
    EXPECT_EQ(Convert(TZelConvertor::ToChar, 1, MakeInt(0x42)), "A");
}

TEST_F(ConvertorFixture, OtherModesGiveTheDecimalText) {
    EXPECT_EQ(Convert(TZelConvertor::ToDecimal, 0, MakeInt(-12)), "-12");
    EXPECT_EQ(Convert(5, 0, MakeInt(65)), "65");
}

}  // namespace
