#include "render/primitives/frame_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace render {
namespace {

char16_t At(QStringView s, qsizetype i) {
  return i >= 0 && i < s.size() ? s[i].unicode() : u'\0';
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Sequence and expression numbers: spaces, optional "-", spaces, digits, optional "." and
// digits, trailing spaces. No "+" and no exponent. Without any digit the value is 0 and only
// the leading spaces are consumed.
double ReadNumber(QStringView s, qsizetype& pos) {
  qsizetype p = pos;
  while (At(s, p) == u' ') ++p;
  const qsizetype afterSpaces = p;
  bool negative = false;
  if (At(s, p) == u'-') {
    negative = true;
    ++p;
    while (At(s, p) == u' ') ++p;
  }
  std::string digits;
  bool nonZeroInteger = false;
  const qsizetype intStart = p;
  while (IsDigit(At(s, p))) {
    nonZeroInteger = nonZeroInteger || At(s, p) != u'0';
    digits.push_back(static_cast<char>(At(s, p++)));
  }
  const bool haveInteger = p > intStart;
  bool haveFraction = false;
  if (At(s, p) == u'.' && (haveInteger || IsDigit(At(s, p + 1)))) {
    ++p;
    digits.push_back('.');
    while (IsDigit(At(s, p))) {
      haveFraction = true;
      digits.push_back(static_cast<char>(At(s, p++)));
    }
  }
  if (!haveInteger && !haveFraction) {
    pos = afterSpaces;
    return 0.0;
  }
  while (At(s, p) == u' ') ++p;
  pos = p;
  if (digits.back() == '.') digits.pop_back();
  double value = 0.0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec == std::errc::result_out_of_range)
    value = nonZeroInteger ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -value : value;
}

// Recursive descent over the expression text. Spaces are skipped before an operand (and
// by the number reader after a number) but not after "x" or ")", so "x + 1" stops after x
// while "1 + x" and "2 * x" work as written.
class Evaluator {
 public:
  Evaluator(QStringView text, double x) : s_(text), x_(x) {}
  double Run() { return Sum(); }

 private:
  // Limits the recursion that parentheses, unary signs and calls can cause. Past the
  // limit an operand reads as a missing number (0) and consumes nothing.
  struct Depth {
    explicit Depth(int& d) : d_(d) { ++d_; }
    ~Depth() { --d_; }
    int& d_;
  };

  char16_t Peek() const { return At(s_, p_); }
  void SkipSpaces() {
    while (Peek() == u' ') ++p_;
  }
  bool Match(QStringView word) {
    if (!s_.sliced(p_).startsWith(word)) return false;
    p_ += word.size();
    return true;
  }
  void SkipClose() {
    if (Peek() == u')') ++p_;
  }

  double Sum() {
    double v = Product();
    for (;;) {
      const char16_t op = Peek();
      if (op != u'+' && op != u'-') return v;
      ++p_;
      const double r = Product();
      v = op == u'+' ? v + r : v - r;
    }
  }

  double Product() {
    double v = Call();
    for (;;) {
      const char16_t op = Peek();
      if (op != u'*' && op != u'/') return v;
      ++p_;
      const double r = Call();
      v = op == u'*' ? v * r : v / r;
    }
  }

  double Call() {
    SkipSpaces();
    if (depth_ >= kFrameExpressionDepth) return 0.0;
    const Depth depth(depth_);
    if (Match(u"pow(")) {
      const double a = Sum();
      double b = 0.0;  // a missing exponent reads like a missing number
      if (Peek() == u',') {
        ++p_;
        b = Sum();
      }
      SkipClose();
      return std::pow(a, b);
    }
    if (Match(u"exp(")) return Unary(static_cast<double (*)(double)>(std::exp));
    if (Match(u"log(")) return Unary(static_cast<double (*)(double)>(std::log));
    if (Match(u"log10(")) return Unary(static_cast<double (*)(double)>(std::log10));
    if (Match(u"sqrt(")) return Unary(static_cast<double (*)(double)>(std::sqrt));
    return Primary();
  }

  double Unary(double (*f)(double)) {
    const double a = Sum();
    SkipClose();
    return f(a);
  }

  // Call has already counted this nesting level.
  double Primary() {
    SkipSpaces();
    switch (Peek()) {
      case u'(': {
        ++p_;
        const double v = Sum();
        SkipClose();
        return v;
      }
      case u'+':
        ++p_;
        return Signed();
      case u'-':
        ++p_;
        return -Signed();
      case u'x':
        ++p_;
        return x_;
      default:
        return ReadNumber(s_, p_);
    }
  }

  // The operand of a unary sign, one nesting level deeper.
  double Signed() {
    if (depth_ >= kFrameExpressionDepth) return 0.0;
    const Depth depth(depth_);
    return Primary();
  }

  QStringView s_;
  qsizetype p_ = 0;
  double x_;
  int depth_ = 0;
};

// One collected conversion of the formatter.
struct Conversion {
  bool left = false;  // "-"
  bool plus = false;  // "+"
  bool zero = false;  // leading "0" of the width digits
  int width = 0;
  bool hasPrecision = false;
  int precision = 0;
};

// Reads decimal digits, saturating at the field cap.
int ReadField(QStringView f, qsizetype& i) {
  int v = 0;
  while (IsDigit(At(f, i))) {
    v = std::min(v * 10 + (At(f, i) - u'0'), kFrameFormatFieldLimit);
    ++i;
  }
  return v;
}

// Appends sign + body padded to the width: spaces on the right for "-", zeros between sign
// and body when zero padding applies, spaces on the left otherwise.
void AppendPadded(QString& out, const Conversion& c, QStringView sign, QStringView body, bool zeroPad) {
  const qsizetype len = sign.size() + body.size();
  const qsizetype pad = c.width > len ? c.width - len : 0;
  if (c.left) {
    out += sign;
    out += body;
    out += QString(pad, u' ');
  } else if (zeroPad) {
    out += sign;
    out += QString(pad, u'0');
    out += body;
  } else {
    out += QString(pad, u' ');
    out += sign;
    out += body;
  }
}

// The conversion value of d, x, X and c: truncation toward zero, saturated to 32 bits.
int32_t ToInt32(double r) {
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// Non-finite values under any conversion print as "nan", "inf" or "-inf" (upper case for
// X), padded with spaces; the C library would leave integer conversions undefined.
void AppendNonFinite(QString& out, const Conversion& c, double r, bool upper) {
  QString body = std::isnan(r) ? QStringLiteral("nan") : QStringLiteral("inf");
  if (upper) body = body.toUpper();
  const QString sign = std::isnan(r) ? QString()
                       : r < 0       ? QStringLiteral("-")
                       : c.plus      ? QStringLiteral("+")
                                     : QString();
  AppendPadded(out, c, sign, body, false);
}

void AppendInteger(QString& out, const Conversion& c, double r, char16_t conv) {
  if (!std::isfinite(r)) {
    AppendNonFinite(out, c, r, conv == u'X');
    return;
  }
  const int32_t v = ToInt32(r);
  uint32_t magnitude = 0;
  QString sign;
  int base = 10;
  if (conv == u'd') {
    magnitude = v < 0 ? static_cast<uint32_t>(-(int64_t{v})) : static_cast<uint32_t>(v);
    if (v < 0)
      sign = QStringLiteral("-");
    else if (c.plus)
      sign = QStringLiteral("+");
  } else {
    magnitude = static_cast<uint32_t>(v);  // two's complement, as %x prints an int
    base = 16;
  }
  char buf[16];
  const auto end = std::to_chars(buf, buf + sizeof buf, magnitude, base).ptr;
  QString digits = QString::fromLatin1(buf, end - buf);
  if (conv == u'X') digits = digits.toUpper();
  if (c.hasPrecision) {
    if (c.precision == 0 && magnitude == 0) digits.clear();
    if (digits.size() < c.precision) digits.prepend(QString(c.precision - digits.size(), u'0'));
  }
  AppendPadded(out, c, sign, digits, c.zero && !c.hasPrecision);
}

void AppendChar(QString& out, const Conversion& c, double r) {
  QString body;
  if (std::isfinite(r)) {
    const int32_t code = ToInt32(r);
    // Only real characters: no NUL, no lone surrogate, nothing past the Unicode range.
    if (code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
      const char32_t cp = static_cast<char32_t>(code);
      body = QString::fromUcs4(&cp, 1);
    }
  }
  AppendPadded(out, c, QStringView(), body, false);
}

void AppendFixed(QString& out, const Conversion& c, double r) {
  if (!std::isfinite(r)) {
    AppendNonFinite(out, c, r, false);
    return;
  }
  // The largest double has 309 integer digits; the precision is capped at 256.
  char buf[640];
  const int precision = c.hasPrecision ? c.precision : 6;
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(r), std::chars_format::fixed, precision);
  const QString body = QString::fromLatin1(buf, res.ptr - buf);
  const QString sign = std::signbit(r) ? QStringLiteral("-") : c.plus ? QStringLiteral("+") : QString();
  AppendPadded(out, c, sign, body, c.zero);
}

// The item scan: from `pos` up to the next comma (or the end), finding the first valid
// sequence. After a sequence the rest of the item runs to the next comma whatever it holds.
struct ItemScan {
  bool found = false;
  qsizetype open = 0;   // the sequence's "("
  qsizetype close = 0;  // its ")"
  qsizetype end = 0;    // the comma ending the item, or the text size
  FrameSequence seq;
};

ItemScan ScanItem(QStringView t, qsizetype pos) {
  ItemScan s;
  qsizetype i = pos;
  while (i < t.size() && t[i] != u',') {
    if (t[i] == u'(') {
      qsizetype q = i;
      if (ParseFrameSequence(t, q, s.seq) >= 0) {
        s.found = true;
        s.open = i;
        s.close = q;
        i = q + 1;
        while (i < t.size() && t[i] != u',') ++i;
        break;
      }
    }
    ++i;
  }
  s.end = i;
  return s;
}

}  // namespace

double FrameSequence::Value(int counter) const {
  return stop >= start ? start + counter * step : start - counter * step;
}

int ParseFrameSequence(QStringView t, qsizetype& pos, FrameSequence& seq) {
  if (At(t, pos) != u'(') return -1;
  qsizetype p = pos + 1;
  FrameSequence s;
  s.start = ReadNumber(t, p);
  if (At(t, p) != u':') return -1;
  ++p;
  s.stop = ReadNumber(t, p);
  if (At(t, p) == u':') {
    // A step only when a digit or "." follows, so "(0:10:%03d)" and "(0:10:-1)" are formats.
    if (IsDigit(At(t, p + 1)) || At(t, p + 1) == u'.') {
      ++p;
      s.step = ReadNumber(t, p);
    }
    if (At(t, p) == u':') {
      const qsizetype from = ++p;
      while (p < t.size() && t[p] != u')' && t[p] != u':') ++p;
      s.format = t.sliced(from, p - from);
    }
    if (At(t, p) == u':') {
      const qsizetype from = ++p;
      int open = 0;
      for (; p < t.size(); ++p) {
        const char16_t c = t[p].unicode();
        if (c == u':') break;
        if (c == u'(') ++open;
        if (c == u')' && open-- == 0) break;
      }
      s.expression = t.sliced(from, p - from);
    }
  }
  if (At(t, p) != u')') return -1;
  // Step 0, NaN and counts beyond 32 bits make the group invalid.
  const double q = std::fabs(s.start - s.stop) / s.step;
  if (!(q >= 0.0 && q < 2147483648.0)) return -1;
  s.count = static_cast<int>(q);
  seq = s;
  pos = p;
  return s.count;
}

int FrameTextItemCount(QStringView t) {
  int64_t n = 1;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  for (qsizetype i = 0; i < t.size() && n < kMax; ++i) {
    if (t[i] == u',') {
      ++n;
    } else if (t[i] == u'(') {
      FrameSequence seq;
      qsizetype q = i;
      const int count = ParseFrameSequence(t, q, seq);
      if (count >= 0) {
        n += count;
        i = q;
      }
    }
  }
  return static_cast<int>(std::min(n, kMax));
}

double EvaluateFrameExpression(QStringView expression, double x) {
  return Evaluator(expression, x).Run();
}

int FormatFrameValue(QStringView f, double r, QString& out) {
  const qsizetype before = out.size();
  qsizetype i = 0;
  while (i < f.size() && out.size() - before < kFrameFormatOutputLimit) {
    const char16_t ch = f[i++].unicode();
    if (ch != u'%') {
      out += QChar(ch);
      continue;
    }
    Conversion c;
    if (At(f, i) == u'-' || At(f, i) == u'+') {
      (At(f, i) == u'-' ? c.left : c.plus) = true;
      ++i;
    }
    while (At(f, i) == u'0') {
      c.zero = true;
      ++i;
    }
    c.width = ReadField(f, i);
    if (At(f, i) == u'.') {
      ++i;
      c.hasPrecision = true;
      c.precision = ReadField(f, i);
    }
    const char16_t conv = At(f, i);
    if (i < f.size()) ++i;
    switch (conv) {
      case u'd':
      case u'x':
      case u'X':
        AppendInteger(out, c, r, conv);
        break;
      case u'c':
        AppendChar(out, c, r);
        break;
      case u'f':
        AppendFixed(out, c, r);
        break;
      case u'\0':
        break;
      default:
        out += QChar(conv);  // the collected "%" and flags are dropped
    }
  }
  if (out.size() - before > kFrameFormatOutputLimit) {
    out.truncate(before + kFrameFormatOutputLimit);
    if (out.size() > before && out.back().isHighSurrogate()) out.chop(1);
  }
  return static_cast<int>(out.size() - before);
}

QString FrameText(const QString& text, int frame, int frameCount) {
  QStringView t = text;
  if (t.size() > kFrameTextLimit) {
    t = t.first(kFrameTextLimit);
    if (t.back().isHighSurrogate()) t.chop(1);
  }
  const int64_t n = FrameTextItemCount(t);
  int64_t index = frameCount > 1 ? (n * frame) / (frameCount - 1) : 0;
  index = std::clamp<int64_t>(index, 0, n - 1);

  // Skip `index` extractions item by item: an item with a sequence of count c yields c + 1
  // extractions, any other item one.
  qsizetype pos = 0;
  int counter = 0;
  int64_t remaining = index;
  while (remaining > 0 && pos < t.size()) {
    const ItemScan s = ScanItem(t, pos);
    const int64_t steps = s.found ? int64_t{s.seq.count} + 1 : 1;
    if (remaining < steps) {
      counter = static_cast<int>(remaining);
      break;
    }
    remaining -= steps;
    pos = s.end < t.size() ? s.end + 1 : t.size();
  }
  if (pos >= t.size()) return QString();  // extractions past the end give nothing

  const ItemScan s = ScanItem(t, pos);
  if (!s.found) return t.sliced(pos, s.end - pos).toString();
  QString out = t.sliced(pos, s.open - pos).toString();
  FormatFrameValue(s.seq.format, EvaluateFrameExpression(s.seq.expression, s.seq.Value(counter)), out);
  out += t.sliced(s.close + 1, s.end - s.close - 1);
  return out;
}

}  // namespace render
