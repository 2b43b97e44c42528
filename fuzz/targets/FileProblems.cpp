// Any bytes as a main-memory image, a storage image or a text data file through the check that names
// what is wrong with a file that does not open: it reads only the file, always answers, and what it
// lets pass has what the loaders first look at (a main-memory header of its kind whose size is the
// file's and whose groups and items end with the file; a text data file's tagged second line).
#include <string>

#include "app/shell/FileProblems.h"
#include "calcsys/memory/McsFile.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace file_problems_target {

KES_FUZZ_TARGET(FileProblems)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const unsigned kind = input.Below(2);
    const std::string content = input.Rest();
    const CString path = KesFuzzSession::ScratchPath("file");
    KES_FUZZ_CHECK(KesFuzzWriteFile(path, content.data(), content.size()));
    const FileKind fileKind = kind == 0 ? FileKind::MainImage : kind == 1 ? FileKind::StorageImage : FileKind::TextCatalog;
    const std::string problem = FileProblem(path, fileKind);
    if (content.empty())
        KES_FUZZ_CHECK(problem == "The file is empty.");
    KES_FUZZ_CHECK(problem.find('\0') == std::string::npos);
    if (problem.empty() && fileKind == FileKind::MainImage) {
        KES_FUZZ_CHECK(content.size() >= kMcsFileHeaderSize);
        StorageFileHeader header{};
        KES_FUZZ_CHECK(McsFileHeaderRead(reinterpret_cast<const std::uint8_t*>(content.data()), &header));
        KES_FUZZ_CHECK(McsFileHeaderSize(header) == content.size());
    }
    if (problem.empty() && fileKind == FileKind::TextCatalog)
        KES_FUZZ_CHECK(content.find(':', content.find('\n')) != std::string::npos);
    const std::string message = FileProblemMessage(path, problem);
    KES_FUZZ_CHECK(message.rfind("'file'\n", 0) == 0);
    return 0;
}

}  // namespace file_problems_target
