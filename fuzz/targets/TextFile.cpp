// Calculator text files: the file is read line by line to its end; the lines put together are the
// file; a line whose position was recorded reads the same again after the position is restored; and
// every line splits into fields at the plan's delimiter, each field ending further on.
#include <string>
#include <vector>

#include "common/files/KesmoTextFile.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace text_file {

namespace {
// Fields of the line from the start: each call ends further on, or at -1.
void SplitFields(const CString& line, const char* delimiter, const char* keyword)
{
    int pos = 0;
    for (int fields = 0; pos != -1; ++fields) {
        KES_FUZZ_CHECK(fields <= line.GetLength() + 1);
        const int before = pos;
        CKesmoTextFile::GetTokenExt(line, pos, delimiter, keyword);
        KES_FUZZ_CHECK(pos == -1 || pos > before);
    }
}
} // namespace

KES_FUZZ_TARGET(TextFile)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const unsigned markLine = input.Below(255);
    const char delimiter[2] = {char(input.Byte()), '\0'};
    const std::string keyword = input.Run(8);
    const std::string content = input.Rest();

    const CString path = KesFuzzSession::ScratchPath("input.txt");
    KES_FUZZ_CHECK(KesFuzzWriteFile(path, content.data(), content.size()));
    CKesmoTextFile file;
    if (!file.Open(path, CFile::modeRead))
        return 0;

    std::string joined;
    std::vector<CString> lines;
    unsigned long markPosition = 0;
    int markNumber = -1;
    for (;;) {
        if (lines.size() == markLine)
            KES_FUZZ_CHECK(file.GetLine(markPosition, markNumber) == 1);
        CString line;
        KES_FUZZ_CHECK(file.ReadLine(line) == 1);
        if (line.IsEmpty())
            break;
        joined.append(line.GetString(), std::size_t(line.GetLength()));
        SplitFields(line, delimiter, keyword.c_str());
        lines.push_back(line);
        KES_FUZZ_CHECK(lines.size() <= content.size());
    }
    KES_FUZZ_CHECK(joined == content);
    KES_FUZZ_CHECK(file.GetLineCount() == lines.size() + 1);

    if (markNumber >= 0) {
        KES_FUZZ_CHECK(file.SetLine(markPosition, markNumber) == 1);
        CString again;
        KES_FUZZ_CHECK(file.ReadLine(again) == 1);
        KES_FUZZ_CHECK(markLine < lines.size() ? again == lines[markLine] : again.IsEmpty());
        KES_FUZZ_CHECK(file.GetLineCount() == unsigned(markNumber) + 1);
    }
    KES_FUZZ_CHECK(file.SetFirstLine() == 1);
    file.Close();
    return 0;
}

}  // namespace text_file
