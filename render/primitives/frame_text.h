#pragma once
// Frame texts of the Text primitive: a comma-separated list of items, one item per frame,
// where an item may hold a numeric sequence "(start:stop[:step][:format][:expression])"
// that expands into one item per value.
//
// Documents supply these texts, so everything here is bounded: the working text is cut at
// kFrameTextLimit characters, the formatter is our own (width and precision capped, never
// the C library's printf), the evaluator caps its nesting depth, and skipping to a far
// item is done per item, not per value, so huge sequences cost nothing.
#include <QString>
#include <QStringView>
#include <cstdint>

namespace render {

constexpr int kFrameTextLimit = 32767;          // characters of the working copy
constexpr int kFrameFormatFieldLimit = 256;     // cap of a conversion's width and precision
constexpr int kFrameFormatOutputLimit = 32767;  // characters one format may produce
constexpr int kFrameExpressionDepth = 100;      // nesting of parentheses, signs and calls

// One parsed sequence group. format and expression are views into the parsed text.
struct FrameSequence {
  double start = 0.0;
  double stop = 0.0;
  double step = 1.0;
  QStringView format = u"%d";
  QStringView expression = u"x";
  int count = 0;  // the group yields count + 1 values

  // The value number `counter` (0-based): counts up when stop >= start, else down.
  double Value(int counter) const;
};

// Parses the group that starts with the "(" at text[pos]. A valid group returns its count
// (>= 0), fills seq and moves pos to the closing ")". An invalid one (no ":" after the
// start value, no closing ")", a step that is zero or yields no finite count that fits in
// 32 bits) returns -1 and leaves pos unchanged.
int ParseFrameSequence(QStringView text, qsizetype& pos, FrameSequence& seq);

// Number of items of the text: 1, plus one per comma outside sequences, plus the count of
// every valid sequence (also a second one in the same item). Saturates at INT32_MAX.
int FrameTextItemCount(QStringView text);

// Evaluates the arithmetic expression in the variable x: + - * / (IEEE), parentheses,
// unary signs, pow( , ) exp( ) log( ) log10( ) sqrt( ). Stops at the first character that
// fits no rule and returns the value so far.
double EvaluateFrameExpression(QStringView expression, double x);

// Appends r printed through the printf-like template (conversions d x X c f, flags - or +,
// width, precision; "%%" prints "%") to out and returns the number of characters written.
int FormatFrameValue(QStringView format, double r, QString& out);

// The text shown in frame `frame` (0-based) of `frameCount`: the items are spread evenly
// over the frames, the last frame shows the last item, a single frame the first item.
QString FrameText(const QString& text, int frame, int frameCount);

}  // namespace render
