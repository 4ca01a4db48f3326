// numbers: reading numbers out of box texts and writing them back as texts.
// Every window goes through these, so a figure reads and prints the same everywhere.
#include "core/numbers.h"

#include "core/decimal15.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace core {

namespace detail {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kPow10[] = {1ULL,
                                    10ULL,
                                    100ULL,
                                    1000ULL,
                                    10000ULL,
                                    100000ULL,
                                    1000000ULL,
                                    10000000ULL,
                                    100000000ULL,
                                    1000000000ULL,
                                    10000000000ULL,
                                    100000000000ULL,
                                    1000000000000ULL,
                                    10000000000000ULL,
                                    100000000000000ULL,
                                    1000000000000000ULL,
                                    10000000000000000ULL,
                                    100000000000000000ULL,
                                    1000000000000000000ULL,
                                    10000000000000000000ULL};

// The 15 digits in integer arithmetic, exactly as the correctly rounded decimal (ties to even,
// as the C library's "%.14e"), for the magnitudes coordinates, angles and heights have:
// the double is m x 2^q, scaled by a power of ten so that the quotient of two 128-bit integers
// has 15 digits, and rounded by its remainder. `whole` is those digits as one number (10^14 to
// 10^15 - 1, trailing zeros kept), `e` the exponent of the first. False for magnitudes outside
// [1e-7, 1e19), which take the general route.
bool WholeDecimal15(double a, std::uint64_t &whole, int &e) {
    if (!(a >= 1e-7 && a < 1e19))
        return false;
    std::uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int q = static_cast<int>((bits >> 52) & 0x7FF) - 1075;
    // The exponent of the first digit: a lies in [2^b, 2^(b+1)), so it is floor(b log10 2) or
    // one more; the loop below settles which.
    e = static_cast<int>(std::floor((q + 52) * 0.30102999566398120));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int s = 14 - e; // a x 10^s has 15 digits before the point
        if (s > 21 || s < -4 || (s >= 0 && q >= 0))
            return false;
        Wide num = m, den = 1;
        if (s > 19) // beyond 64 bits
            num *= Wide{kPow10[s - 19]} * kPow10[19];
        else if (s >= 0)
            num *= kPow10[s];
        else
            den = kPow10[-s];
        if (q >= 0)
            num <<= q;
        else
            den <<= -q;
        Wide rest;
        if (s >= 0) { // den is a power of two: no division
            whole = static_cast<std::uint64_t>(num >> -q);
            rest = num & (den - 1);
        } else {
            whole = static_cast<std::uint64_t>(num / den);
            rest = num % den;
        }
        if (whole < kPow10[14]) {
            --e;
            continue;
        }
        if (whole >= kPow10[15]) {
            ++e;
            continue;
        }
        if (2 * rest > den || (2 * rest == den && (whole & 1) != 0))
            ++whole;
        if (whole == kPow10[15]) {
            whole = kPow10[14];
            ++e;
        }
        return true;
    }
    return false;
}

bool IntegerDecimal15(double a, Decimal15 &d) {
    std::uint64_t whole;
    int e;
    if (!WholeDecimal15(a, whole, e))
        return false;
    char digits[15];
    for (int i = 14; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    int count = 15;
    while (digits[count - 1] == '0')
        --count;
    d.digits.assign(digits, static_cast<std::size_t>(count));
    d.exponent = e;
    return true;
}

} // namespace

Decimal15 ToDecimal15(double v) {
    Decimal15 d;
    d.negative = std::signbit(v);
    if (v == 0 || IntegerDecimal15(std::fabs(v), d))
        return d;

    // "-d.dddddddddddddde-308" fits easily.
    char buffer[40];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 14);
    (void)ec; // cannot fail for a finite double in this buffer
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));

    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    for (const char c : text.substr(0, e)) {
        if (c != '.') {
            d.digits.push_back(c);
        }
    }
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && exponent.front() == '+') {
        exponent.remove_prefix(1); // from_chars takes '-' but not '+'
    }
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), d.exponent);

    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    if (d.digits.empty()) {
        d.exponent = 0;
    }
    return d;
}

PlainDecimal ToPlain(const Decimal15 &d) {
    PlainDecimal p;
    p.negative = d.negative;
    if (d.digits.empty()) {
        return p;
    }
    if (d.exponent >= 0) {
        const auto intCount = static_cast<std::size_t>(d.exponent) + 1;
        if (d.digits.size() <= intCount) {
            p.intDigits = d.digits;
            p.intDigits.append(intCount - d.digits.size(), '0');
        } else {
            p.intDigits = d.digits.substr(0, intCount);
            p.fracDigits = d.digits.substr(intCount);
        }
    } else {
        p.fracDigits.assign(static_cast<std::size_t>(-d.exponent - 1), '0');
        p.fracDigits += d.digits;
    }
    return p;
}

double ReadCleanDecimal(std::string_view clean) {
    double v = 0;
    std::from_chars(clean.data(), clean.data() + clean.size(), v, std::chars_format::fixed);
    return v;
}

} // namespace detail

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsIgnoredBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// A decimal number taken apart by the scanners below, before any rounding.
struct ScannedNumber {
    bool negative = false;
    std::string digits;        // mantissa digits in order, the point left out
    std::int64_t intCount = 0; // how many of them stand before the point
    std::int64_t exponent = 0; // saturated far beyond anything a double can hold
};

enum class Magnitude { Finite, Overflow };

// The nearest double to a scanned number. Leading and trailing zeros are dropped first so
// that the exponent handed to from_chars stays small however long the text is; values far
// outside the double range are settled before from_chars sees them.
std::pair<double, Magnitude> ToDouble(const ScannedNumber &n) {
    std::string_view digits = n.digits;
    std::int64_t pointAt = n.intCount; // value = 0.digits x 10^pointAt
    while (!digits.empty() && digits.front() == '0') {
        digits.remove_prefix(1);
        --pointAt;
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.remove_suffix(1);
    }
    if (digits.empty()) {
        return {0.0, Magnitude::Finite};
    }
    const std::int64_t scale = pointAt + n.exponent;
    const double sign = n.negative ? -1.0 : 1.0;
    // 0.d x 10^310 exceeds DBL_MAX (1.8e308); 0.d x 10^-330 is below half the smallest
    // subnormal (4.9e-324) and rounds to zero.
    if (scale > 310) {
        return {sign * std::numeric_limits<double>::infinity(), Magnitude::Overflow};
    }
    if (scale < -330) {
        return {0.0, Magnitude::Finite};
    }
    std::string buffer = "0.";
    buffer.append(digits);
    buffer += 'e';
    buffer += std::to_string(scale);
    double v = 0;
    const auto [ptr, ec] = std::from_chars(buffer.data(), buffer.data() + buffer.size(), v);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        if (scale > 0) {
            return {sign * std::numeric_limits<double>::infinity(), Magnitude::Overflow};
        }
        return {0.0, Magnitude::Finite};
    }
    if (v == 0) {
        return {0.0, Magnitude::Finite};
    }
    return {sign * v, Magnitude::Finite};
}

std::int64_t AddExponentDigit(std::int64_t e, char c) {
    constexpr std::int64_t kSaturated = std::int64_t{1} << 50;
    return std::min(e * 10 + (c - '0'), kSaturated);
}

// Reads "&H..." or "&O..." after the '&'; blanks are ignored as everywhere in ParseNumber.
double ParseRadixInteger(std::string_view text, std::size_t pos) {
    auto skip = [&] {
        while (pos < text.size() && IsIgnoredBlank(text[pos])) {
            ++pos;
        }
    };
    skip();
    if (pos >= text.size()) {
        return 0;
    }
    const char kind = text[pos];
    int base = 0;
    if (kind == 'H' || kind == 'h') {
        base = 16;
    } else if (kind == 'O' || kind == 'o') {
        base = 8;
    } else {
        return 0;
    }
    ++pos;
    double v = 0;
    for (;;) {
        skip();
        if (pos >= text.size()) {
            break;
        }
        const char c = text[pos];
        int digit = -1;
        if (IsDigit(c)) {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0 || digit >= base) {
            break;
        }
        v = v * base + digit;
        ++pos;
    }
    return v;
}

bool IsExponentMark(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

bool IsTrimmedBlank(char c) { return c == ' ' || c == '\t'; }

// Shared by both readers: the body of a decimal number from text[pos], stopping at the first
// character that does not fit. The lenient reader skips blanks anywhere; the strict one does
// not. Returns whether any mantissa digit was read; pos ends after the last character used.
bool ScanDecimal(std::string_view text, std::size_t &pos, bool skipBlanks, ScannedNumber &n) {
    auto peek = [&]() -> int {
        if (skipBlanks) {
            while (pos < text.size() && IsIgnoredBlank(text[pos])) {
                ++pos;
            }
        }
        return pos < text.size() ? static_cast<unsigned char>(text[pos]) : -1;
    };

    int c = peek();
    if (c == '+' || c == '-') {
        n.negative = (c == '-');
        ++pos;
    }
    bool seenPoint = false;
    for (c = peek(); c >= 0; c = peek()) {
        if (IsDigit(static_cast<char>(c))) {
            n.digits.push_back(static_cast<char>(c));
            if (!seenPoint) {
                ++n.intCount;
            }
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        ++pos;
    }
    if (n.digits.empty()) {
        return false;
    }

    c = peek();
    if (c < 0 || !IsExponentMark(static_cast<char>(c))) {
        return true;
    }
    // The exponent counts only if digits follow; otherwise the mark is where reading stops.
    const std::size_t markAt = pos;
    ++pos;
    bool negativeExponent = false;
    c = peek();
    if (c == '+' || c == '-') {
        negativeExponent = (c == '-');
        ++pos;
    }
    std::int64_t exponent = 0;
    bool anyExponentDigit = false;
    for (c = peek(); c >= 0 && IsDigit(static_cast<char>(c)); c = peek()) {
        exponent = AddExponentDigit(exponent, static_cast<char>(c));
        anyExponentDigit = true;
        ++pos;
    }
    if (anyExponentDigit) {
        n.exponent = negativeExponent ? -exponent : exponent;
    } else {
        pos = markAt;
    }
    return true;
}

// Digits and the exponent of NumberText's form; the mantissa is trimmed like the plain form.
std::string ExponentText(const detail::Decimal15 &d) {
    std::string text(1, d.digits.front());
    if (d.digits.size() > 1) {
        text += '.';
        text.append(d.digits, 1);
    }
    text += 'E';
    text += d.exponent < 0 ? '-' : '+';
    const std::string e = std::to_string(std::abs(d.exponent));
    if (e.size() < 2) {
        text += '0';
    }
    text += e;
    return text;
}

// NumberText and SignedNumberText without their sign column.
std::string UnsignedNumberText(double v, bool zeroBeforePoint) {
    if (std::isnan(v)) {
        return "nan";
    }
    if (std::isinf(v)) {
        return "inf";
    }
    if (v == 0) {
        return "0";
    }
    const detail::Decimal15 d = detail::ToDecimal15(v);
    if (d.exponent >= 15 || d.exponent < -7) {
        return ExponentText(d);
    }
    const detail::PlainDecimal p = detail::ToPlain(d);
    std::string text = p.intDigits;
    if (text.empty() && zeroBeforePoint) {
        text.push_back('0');
    }
    if (!p.fracDigits.empty()) {
        text += '.';
        text += p.fracDigits;
    }
    return text;
}

// Adds one unit in the last place of a digit string; "999" becomes "1000".
void IncrementDigits(std::string &digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The form nearly every field of a data file has, "-3521601.234": a sign, then digits with at
// most one point, read straight by from_chars, which rounds as ToDouble does. `end` is where
// that form stops. False sends the text to the general scanner: no digit, a blank or an
// exponent mark where the form stops (the lenient reader reads past blanks and exponents), or
// a text so long that its zeros must be trimmed first.
bool ReadPlainDecimal(std::string_view text, std::size_t pos, std::size_t &end, double &value) {
    const std::size_t start = pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    const std::size_t body = pos;
    bool seenPoint = false, seenDigit = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (IsDigit(c))
            seenDigit = true;
        else if (c == '.' && !seenPoint)
            seenPoint = true;
        else
            break;
    }
    if (!seenDigit || pos - start > 40)
        return false;
    if (pos < text.size() && (IsIgnoredBlank(text[pos]) || IsExponentMark(text[pos])))
        return false;
    // from_chars takes a minus but not a plus.
    const std::size_t from = text[start] == '+' ? body : start;
    double v = 0;
    std::from_chars(text.data() + from, text.data() + pos, v, std::chars_format::fixed);
    value = v == 0 ? 0.0 : v; // zero is never negative here, as in ToDouble
    end = pos;
    return true;
}

// ScanDecimal's answer to whether any mantissa digit is there, without collecting the digits.
bool LeadsWithDigit(std::string_view text, std::size_t pos) {
    auto peek = [&]() -> int {
        while (pos < text.size() && IsIgnoredBlank(text[pos]))
            ++pos;
        return pos < text.size() ? static_cast<unsigned char>(text[pos]) : -1;
    };
    int c = peek();
    if (c == '+' || c == '-') {
        ++pos;
        c = peek();
    }
    if (c == '.') {
        ++pos;
        c = peek();
    }
    return c >= 0 && IsDigit(static_cast<char>(c));
}

} // namespace

double ParseNumber(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && IsIgnoredBlank(text[pos])) {
        ++pos;
    }
    if (pos < text.size() && text[pos] == '&') {
        return ParseRadixInteger(text, pos + 1);
    }
    std::size_t end = 0;
    double plain = 0;
    if (ReadPlainDecimal(text, pos, end, plain)) {
        return plain;
    }
    ScannedNumber n;
    if (!ScanDecimal(text, pos, true, n)) {
        return 0;
    }
    return ToDouble(n).first;
}

bool HoldsLeadingNumber(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && IsIgnoredBlank(text[pos])) {
        ++pos;
    }
    if (pos < text.size() && text[pos] == '&') {
        const std::size_t next = pos + 1;
        return next + 1 < text.size() &&
               (text[next] == 'H' || text[next] == 'h' || text[next] == 'O' || text[next] == 'o') &&
               std::isxdigit(static_cast<unsigned char>(text[next + 1]));
    }
    return LeadsWithDigit(text, pos);
}

std::optional<double> ParseNumberStrict(std::string_view text) {
    while (!text.empty() && IsTrimmedBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsTrimmedBlank(text.back())) {
        text.remove_suffix(1);
    }
    std::size_t pos = 0;
    std::size_t end = 0;
    double plain = 0;
    if (ReadPlainDecimal(text, 0, end, plain) && end == text.size()) {
        return plain;
    }
    ScannedNumber n;
    if (!ScanDecimal(text, pos, false, n) || pos != text.size()) {
        return std::nullopt;
    }
    const auto [v, magnitude] = ToDouble(n);
    if (magnitude == Magnitude::Overflow) {
        return std::nullopt;
    }
    return v;
}

std::string NumberText(double v) {
    std::string text = UnsignedNumberText(v, true);
    if (v < 0) {
        text.insert(text.begin(), '-');
    }
    return text;
}

std::string SignedNumberText(double v) {
    std::string text = UnsignedNumberText(v, false);
    text.insert(text.begin(), v < 0 ? '-' : ' ');
    return text;
}

namespace {

// What a digit mask asks for.
struct MaskLayout {
    bool hasPoint = false;
    std::size_t intShown = 0;      // of those, from the leftmost '0' on
    std::size_t fracPlaces = 0;    // n: placeholders after the point
    std::size_t fracMandatory = 0; // up to and including the last '0' after the point
};

MaskLayout ReadMask(std::string_view mask) {
    MaskLayout l;
    for (const char c : mask) {
        if (c == '.') {
            l.hasPoint = true;
        } else if (c == '0' || c == '#') {
            if (l.hasPoint) {
                ++l.fracPlaces;
                if (c == '0') {
                    l.fracMandatory = l.fracPlaces;
                }
            } else {
                if (c == '0' && l.intShown == 0) {
                    l.intShown = 1;
                } else if (l.intShown > 0) {
                    ++l.intShown;
                }
            }
        }
    }
    return l;
}

// The digits of a mask, as the digit-string route below would lay them out, in integer
// arithmetic on the 15 digits: the usual case of a finite, non-zero value with at most 18
// decimals. False leaves `text` alone and the value to that route.
bool MaskFromWhole(double v, const MaskLayout &l, std::string &text) {
    std::uint64_t whole;
    int e;
    if (v == 0 || !detail::WholeDecimal15(std::fabs(v), whole, e)) {
        return false;
    }
    const int f = 14 - e; // digits of `whole` after the point
    if (f < 0 || f > 18 || l.fracPlaces > 18) {
        return false;
    }
    std::uint64_t kept = whole;
    int places = f;
    if (f > static_cast<int>(l.fracPlaces)) {
        // Halves away from zero, judged by the first digit dropped, as the digit route does.
        const int dropped = f - static_cast<int>(l.fracPlaces);
        kept = whole / detail::kPow10[dropped];
        if (whole % detail::kPow10[dropped] >= 5 * detail::kPow10[dropped - 1]) {
            ++kept;
        }
        places = static_cast<int>(l.fracPlaces);
    }
    const std::uint64_t intPart = kept / detail::kPow10[places];
    std::uint64_t frac = kept % detail::kPow10[places];
    while (places > 0 && frac % 10 == 0) {
        frac /= 10;
        --places;
    }
    char intDigits[20];
    int intCount = 0;
    for (std::uint64_t i = intPart; i != 0; i /= 10) {
        intDigits[19 - intCount++] = static_cast<char>('0' + i % 10);
    }
    if (std::signbit(v) && (intPart != 0 || places != 0)) {
        text += '-';
    }
    if (static_cast<std::size_t>(intCount) < l.intShown) {
        text.append(l.intShown - static_cast<std::size_t>(intCount), '0');
    }
    text.append(intDigits + 20 - intCount, static_cast<std::size_t>(intCount));
    if (l.hasPoint) {
        text += '.';
        char fracDigits[18];
        for (int i = places - 1; i >= 0; --i) {
            fracDigits[i] = static_cast<char>('0' + frac % 10);
            frac /= 10;
        }
        text.append(fracDigits, static_cast<std::size_t>(places));
        if (static_cast<std::size_t>(places) < l.fracMandatory) {
            text.append(l.fracMandatory - static_cast<std::size_t>(places), '0');
        }
    }
    return true;
}

} // namespace

namespace detail {

std::string FormatMaskByDigits(double v, std::string_view mask) {
    const auto [hasPoint, intShown, fracPlaces, fracMandatory] = ReadMask(mask);
    detail::PlainDecimal p = detail::ToPlain(detail::ToDecimal15(v));
    if (p.fracDigits.size() > fracPlaces) {
        // Halves away from zero: the digits are of the magnitude, so rounding the magnitude
        // up is rounding away from zero for either sign.
        const bool up = p.fracDigits[fracPlaces] >= '5';
        p.fracDigits.resize(fracPlaces);
        if (up) {
            std::string all = p.intDigits + p.fracDigits;
            IncrementDigits(all);
            p.intDigits = all.substr(0, all.size() - fracPlaces);
            p.fracDigits = all.substr(all.size() - fracPlaces);
        }
        while (!p.fracDigits.empty() && p.fracDigits.back() == '0') {
            p.fracDigits.pop_back();
        }
    }
    const bool isZero = p.intDigits.empty() && p.fracDigits.empty();

    std::string text;
    if (p.negative && !isZero) {
        text += '-';
    }
    if (p.intDigits.size() < intShown) {
        text.append(intShown - p.intDigits.size(), '0');
    }
    text += p.intDigits;
    if (hasPoint) {
        text += '.';
        text += p.fracDigits;
        if (p.fracDigits.size() < fracMandatory) {
            text.append(fracMandatory - p.fracDigits.size(), '0');
        }
    }
    return text;
}

} // namespace detail

std::string FormatMask(double v, std::string_view mask) {
    if (!std::isfinite(v)) {
        return NumberText(v);
    }
    std::string text;
    if (MaskFromWhole(v, ReadMask(mask), text)) {
        return text;
    }
    return detail::FormatMaskByDigits(v, mask);
}

std::optional<std::int16_t> RoundInt(double v) {
    if (!std::isfinite(v)) {
        return std::nullopt;
    }
    // Judged before rounding would overflow anything: beyond these the answer is failure.
    if (v < -40000 || v > 40000) {
        return std::nullopt;
    }
    const double below = std::floor(v);
    const double excess = v - below; // exact for |v| < 2^52
    double rounded = below;
    if (excess > 0.5 || (excess == 0.5 && std::fmod(below, 2.0) != 0)) {
        rounded = below + 1;
    }
    if (rounded < -32768 || rounded > 32767) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(rounded);
}

} // namespace core
