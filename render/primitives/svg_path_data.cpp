#include "render/primitives/svg_path_data.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace render {
namespace {

bool IsPathSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char At(QByteArrayView text, qsizetype i) {
  return i >= 0 && i < text.size() ? text[i] : '\0';
}

void SkipSeparators(QByteArrayView text, qsizetype* pos) {
  while (IsPathSpace(At(text, *pos)) || At(text, *pos) == ',') ++*pos;
}

// The digits of a number ("-12.5e3"), converted. A value beyond a double's range is
// infinite when its decimal order is positive and 0 when negative; then it is clamped.
double Convert(const std::string& digits) {
  double v = 0.0;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    const size_t e = digits.find('e');
    const std::string mantissa = digits.substr(0, e);
    long long order = 0;
    if (e != std::string::npos) {
      for (size_t i = digits[e + 1] == '-' ? e + 2 : e + 1; i < digits.size() && order < 1000000; ++i)
        order = order * 10 + (digits[i] - '0');
      if (digits[e + 1] == '-') order = -order;
    }
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos) return 0.0;
    order +=
        first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
    v = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    if (digits[0] == '-') v = -v;
  }
  return std::clamp(v, -kSvgNumberLimit, kSvgNumberLimit);
}

// Where a path command's numbers come from and where its points go.
class PathReader {
 public:
  PathReader(QByteArrayView d, SvgPathSink& sink) : m_d(d), m_sink(sink) {}
  QStringList Read();

 private:
  enum class Outcome { kDone, kIncomplete };

  bool Number(double* v) { return ReadSvgNumber(m_d, &m_p, v); }
  bool Flag(double* v);
  bool Numbers(double* values, int count, bool arc = false);
  Outcome Run(char command);
  void Skip(const QString& message);
  void StartFigureIfClosed();

  QByteArrayView m_d;
  SvgPathSink& m_sink;
  qsizetype m_p = 0;
  QStringList m_skipped;
  double m_x = 0, m_y = 0;                // the current point
  double m_startX = 0, m_startY = 0;      // the current figure's first point
  bool m_closed = false;                  // the last command was Z: the next one starts a figure there
  char m_previous = 0;                    // the kind of the command before ('C' for C and S, 'Q' for Q and T)
  double m_controlX = 0, m_controlY = 0;  // its last control point, which S and T mirror
};

bool PathReader::Flag(double* v) {
  SkipSeparators(m_d, &m_p);
  const char c = At(m_d, m_p);
  if (c != '0' && c != '1') return false;
  ++m_p;
  *v = c - '0';
  return true;
}

// The arguments of one command; an arc's fourth and fifth are single-digit flags.
bool PathReader::Numbers(double* values, int count, bool arc) {
  for (int i = 0; i < count; ++i) {
    const bool flag = arc && (i == 3 || i == 4);
    if (!(flag ? Flag(&values[i]) : Number(&values[i]))) return false;
  }
  return true;
}

void PathReader::Skip(const QString& message) {
  if (!m_skipped.contains(message)) m_skipped.append(message);
}

// After Z any command but a move starts its figure at the closed figure's first point.
void PathReader::StartFigureIfClosed() {
  if (!m_closed) return;
  m_closed = false;
  m_sink.MoveTo(m_x, m_y);
}

PathReader::Outcome PathReader::Run(char command) {
  const bool relative = command >= 'a' && command <= 'z';
  const char upper = relative ? static_cast<char>(command - 'a' + 'A') : command;
  const double ox = relative ? m_x : 0, oy = relative ? m_y : 0;
  double v[7];
  char kind = upper;  // as remembered for S and T
  switch (upper) {
    case 'M':
      if (!Numbers(v, 2)) return Outcome::kIncomplete;
      m_x = ox + v[0], m_y = oy + v[1];
      m_startX = m_x, m_startY = m_y;
      m_closed = false;
      m_sink.MoveTo(m_x, m_y);
      break;
    case 'L':
    case 'H':
    case 'V':
      if (!Numbers(v, upper == 'L' ? 2 : 1)) return Outcome::kIncomplete;
      StartFigureIfClosed();
      if (upper == 'L') m_x = ox + v[0], m_y = oy + v[1];
      if (upper == 'H') m_x = ox + v[0];
      if (upper == 'V') m_y = oy + v[0];
      m_sink.LineTo(m_x, m_y);
      break;
    case 'C':
    case 'S': {
      const bool smooth = upper == 'S';
      if (!Numbers(v + (smooth ? 2 : 0), smooth ? 4 : 6)) return Outcome::kIncomplete;
      StartFigureIfClosed();
      if (smooth) {
        // The first control mirrors the previous curve's second one through the current point.
        const bool follows = m_previous == 'C';
        v[0] = (follows ? 2 * m_x - m_controlX : m_x) - ox;
        v[1] = (follows ? 2 * m_y - m_controlY : m_y) - oy;
      }
      m_controlX = ox + v[2], m_controlY = oy + v[3];
      m_sink.CubicTo(ox + v[0], oy + v[1], m_controlX, m_controlY, ox + v[4], oy + v[5]);
      m_x = ox + v[4], m_y = oy + v[5];
      kind = 'C';
      break;
    }
    case 'Q':
    case 'T': {
      const bool smooth = upper == 'T';
      if (!Numbers(v + (smooth ? 2 : 0), smooth ? 2 : 4)) return Outcome::kIncomplete;
      StartFigureIfClosed();
      double qx = ox + v[0], qy = oy + v[1];
      if (smooth) {
        const bool follows = m_previous == 'Q';
        qx = follows ? 2 * m_x - m_controlX : m_x;
        qy = follows ? 2 * m_y - m_controlY : m_y;
      }
      const double x = ox + v[2], y = oy + v[3];
      // The cubic curve equal to the quadratic one: controls two thirds of the way from
      // each end point towards the quadratic control.
      m_sink.CubicTo(m_x + 2.0 / 3.0 * (qx - m_x), m_y + 2.0 / 3.0 * (qy - m_y), x + 2.0 / 3.0 * (qx - x),
                     y + 2.0 / 3.0 * (qy - y), x, y);
      m_controlX = qx, m_controlY = qy;
      m_x = x, m_y = y;
      kind = 'Q';
      break;
    }
    case 'A':
      if (!Numbers(v, 7, /*arc=*/true)) return Outcome::kIncomplete;
      Skip(QStringLiteral("SVG path command %1 not supported; skipped").arg(QChar::fromLatin1(command)));
      m_x = ox + v[5], m_y = oy + v[6];
      break;
  }
  m_previous = kind;
  return Outcome::kDone;
}

QStringList PathReader::Read() {
  constexpr char kUnknown = '?';  // an unknown letter, whose numbers are skipped with it
  char command = 0;               // the command that further numbers repeat; 0: none
  for (;;) {
    SkipSeparators(m_d, &m_p);
    const char c = At(m_d, m_p);
    if (m_p >= m_d.size() || c == '\0' || c == '"' || c == '\'') break;
    if (IsLetter(c)) {
      ++m_p;
      const char upper = c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c;
      if (upper == 'Z') {
        if (!m_closed) m_sink.ClosePath();
        m_x = m_startX, m_y = m_startY;
        m_closed = true;
        m_previous = 'Z';
        command = 0;
        continue;
      }
      if (!QByteArrayView("MLHVCSQTA").contains(upper)) {
        Skip(QStringLiteral("SVG path command %1 not supported; skipped").arg(QChar::fromLatin1(c)));
        command = kUnknown;
        continue;
      }
      command = c;
    } else if (!(IsDigit(c) || c == '.' || c == '-' || c == '+') || command == 0 || command == kUnknown) {
      // Stray characters; numbers of an unknown command; numbers before any command or
      // after Z.
      if ((IsDigit(c) || c == '.' || c == '-' || c == '+') && command == 0)
        Skip(QStringLiteral("SVG path numbers without a command; skipped"));
      ++m_p;
      continue;
    }
    const qsizetype before = m_p;
    if (Run(command) == Outcome::kIncomplete) {
      Skip(QStringLiteral("SVG path command %1 with too few numbers; skipped")
               .arg(QChar::fromLatin1(command)));
      command = 0;
      if (m_p == before && !IsLetter(At(m_d, m_p))) ++m_p;
      continue;
    }
    // Further coordinates after a move draw lines.
    if (command == 'M') command = 'L';
    if (command == 'm') command = 'l';
  }
  return m_skipped;
}

}  // namespace

bool ReadSvgNumber(QByteArrayView text, qsizetype* pos, double* value) {
  SkipSeparators(text, pos);
  qsizetype p = *pos;
  std::string digits;
  if (At(text, p) == '-' || At(text, p) == '+') {
    if (At(text, p) == '-') digits.push_back('-');
    ++p;
  }
  bool any = false;
  while (IsDigit(At(text, p))) {
    digits.push_back(text[p++]);
    any = true;
  }
  if (At(text, p) == '.' && (any || IsDigit(At(text, p + 1)))) {
    digits.push_back('.');
    ++p;
    while (IsDigit(At(text, p))) {
      digits.push_back(text[p++]);
      any = true;
    }
  }
  if (!any) return false;
  if (digits.back() == '.') digits.pop_back();
  // An exponent only where digits follow its letter ("1e" is the number 1, then "e").
  const char e = At(text, p);
  const qsizetype sign = At(text, p + 1) == '-' || At(text, p + 1) == '+' ? 1 : 0;
  if ((e == 'e' || e == 'E') && IsDigit(At(text, p + 1 + sign))) {
    digits.push_back('e');
    if (At(text, p + 1) == '-') digits.push_back('-');
    p += 1 + sign;
    while (IsDigit(At(text, p))) digits.push_back(text[p++]);
  }
  *value = Convert(digits);
  *pos = p;
  return true;
}

QStringList ReadSvgPathData(QByteArrayView d, SvgPathSink& sink) {
  return PathReader(d, sink).Read();
}

}  // namespace render
