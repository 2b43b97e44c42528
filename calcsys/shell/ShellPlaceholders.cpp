// Stand-in for the statement evaluator not built yet.
#include "calcsys/shell/ShellPlaceholders.h"

#include "calcsys/numbers/NumberText.h"

#include <cstring>
#include <string>

namespace {
// Parses a plain number from a zero-terminated token string. EvaluateStatementPlaceholder feeds
// each token to a NumberReader, which checks its place and builds ordinary number text, and
// TextToValue then converts that text. The call counter goes up on entry, so failed calls count
// too.
ShellPlaceholderCalls g_calls;

constexpr TokByte kNegativeSign = 0x87;
constexpr TokByte kPlusSign = 0x89;
constexpr TokByte kExponentMark = 0x0F;

// Reads a plain number text token by token into the text TextToValue takes.
class NumberReader {
public:
    // Takes the token; false when it cannot stand here.
    bool Take(TokByte c)
    {
        // True only directly after the exponent mark, the one place where an exponent sign may
        // stand; a sign or digit ends it.
        const bool afterMark = m_exponent && !m_exponentStarted;
        if (c >= '0' && c <= '9') {
            m_text += static_cast<char>(c);
            (m_exponent ? m_exponentDigits : m_digits) = true;
            m_exponentStarted = m_exponent;
        } else if (c == '.' && !m_exponent && !m_point) {
            m_text += '.';
            m_point = true;
        } else if (c == kNegativeSign && (afterMark || (!m_exponent && !m_digits && !m_point))) {
            m_text += '-';
            m_exponentStarted = m_exponent;
        } else if (c == kPlusSign && afterMark) {
            // The plus sign is accepted but not copied: the tokens 2, 0x0F, 0x89, 3 become "2E3".
            m_exponentStarted = true;
        } else if (c == kExponentMark && m_digits && !m_exponent) {
            m_text += 'E';
            m_exponent = true;
        } else {
            return false;
        }
        return true;
    }
    // Rejects text that stops too early, such as a lone point or "2E" without exponent digits.
    bool Complete() const { return m_digits && (!m_exponent || m_exponentDigits); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    bool m_digits = false;
    bool m_point = false;
    bool m_exponent = false;
    bool m_exponentStarted = false;
    bool m_exponentDigits = false;
};

int SyntaxError(const TokByte** position, const TokByte* at, complex_bcd* result)
{
    *position = at;
    MakeErrorValue(kErrSyntax, &result->re);
    return 0;
}
} // namespace

int EvaluateStatementPlaceholder(const TokByte** position, int /*mode*/, complex_bcd* result)
{
    ++g_calls.evaluate;
    std::memset(result, 0, sizeof *result);
    NumberReader reader;
    const TokByte* p = *position;
    for (; *p != 0; p = TokNext(p)) {
        if (!reader.Take(*p))
            return SyntaxError(position, TokNext(p), result);
    }
    // p stands on the terminator here, so an incomplete number reports its error at the end of the
    // text.
    if (!reader.Complete())
        return SyntaxError(position, p, result);
    *position = p;
    TextToValue(reader.Text().c_str(), &result->re);
    // Well-formed text can still convert to an error value, which also returns 0, with the
    // position already at the end.
    return ValueErrorCode(result) == 0 ? 1 : 0;
}

ShellPlaceholderCalls GetShellPlaceholderCalls()
{
    return g_calls;
}
