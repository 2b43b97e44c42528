// Screen images: a BMP file loaded through the image factory, then saved as BMP, PCX and TIFF. A
// loaded image is a DIB whose layout fits its block; the BMP written reads back as the same DIB
// (without bytes beyond its pixels); PCX and TIFF take exactly the uncompressed 1- and 4-bit screen
// DIBs. The runs of a run-length DIB expand to exactly one colour index a pixel; a refused picture
// has its reason.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/images/DibFile.h"
#include "common/images/PcxFile.h"
#include "common/images/TiffFile.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "platform/Dib.h"

namespace bmp_image {

KES_FUZZ_TARGET(BmpImage)
{
    KesFuzzSession session;
    const CString input = KesFuzzSession::ScratchPath("input.bmp");
    KES_FUZZ_CHECK(KesFuzzWriteFile(input, data, size));
    std::unique_ptr<CImageFile> image(ConstructImageFile(input));
    if (!image) {
        // A picture that is refused says why.
        if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
            const auto dib = CByteBlock::FromBytes(data + 14, size - 14);
            KesDibInfo refused;
            std::string problem;
            KES_FUZZ_CHECK(!dib || KesReadDibInfo(dib.get(), refused, &problem) || !problem.empty());
        }
        return 0;
    }
    KesDibInfo info;
    KES_FUZZ_CHECK(KesReadDibInfo(image->GetDibHandle(), info));
    KES_FUZZ_CHECK(image->GetDataSize() == CSize(info.width, info.height));
    const std::vector<BYTE> indexes = KesExpandRleDib(*image->GetDibHandle(), info);
    if (info.compression == KES_BI_RLE8 || info.compression == KES_BI_RLE4)
        KES_FUZZ_CHECK(indexes.size() == std::size_t(info.width) * std::size_t(info.height));
    else
        KES_FUZZ_CHECK(indexes.empty());
    // Painted as the window paints it, every row.
    const KesDibPainter painter(*image->GetDibHandle(), info);
    std::vector<std::uint32_t> row(std::size_t(info.width));
    for (int y = 0; y < info.height; ++y)
        painter.Row(y, row.data());
    const bool screen = KesReadScreenDibInfo(image->GetDibHandle(), info);

    CPcxFile pcx(CopyHandle(image->GetDibHandle()));
    KES_FUZZ_CHECK(pcx.Save(KesFuzzSession::ScratchPath("output.pcx")) == (screen ? 1 : 0));
    CTiffFile tiff(CopyHandle(image->GetDibHandle()));
    KES_FUZZ_CHECK(tiff.Save(KesFuzzSession::ScratchPath("output.tif")) == (screen ? 1 : 0));

    const CString output = KesFuzzSession::ScratchPath("output.bmp");
    if (!image->Save(output))
        return 0;
    CDibFile again;
    KES_FUZZ_CHECK(again.Load(output) == 1);
    const CByteBlock* saved = image->GetDibHandle();
    const CByteBlock* loaded = again.GetDibHandle();
    KES_FUZZ_CHECK(loaded->size() <= saved->size());
    KES_FUZZ_CHECK(std::memcmp(loaded->data(), saved->data(), loaded->size()) == 0);
    KES_FUZZ_CHECK(again.GetDataSize() == image->GetDataSize());
    return 0;
}

}  // namespace bmp_image
