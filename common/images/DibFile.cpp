#include "common/images/DibFile.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "common/KesComnStrings.h"
#include "common/Messages.h"
#include "platform/Dib.h"
#include "platform/Endian.h"
#include "platform/UserInterface.h"

IMPLEMENT_DYNAMIC(CDibFile, CImageFile)

namespace {
const std::size_t kFileHeaderSize = 14;
}

CDibFile::CDibFile(HGLOBALBLOCK dib) : m_dib(std::move(dib))
{
    InitDIBData();
}

void CDibFile::ReplaceHDIB(HGLOBALBLOCK dib)
{
    m_dib = std::move(dib);
}

void CDibFile::InitDIBData()
{
    m_palette.reset();
    m_size = CSize(1, 1);
    if (!m_dib)
        return;
    KesDibInfo info;
    if (!KesReadDibInfo(m_dib.get(), info)) {
        m_dib.reset();
        return;
    }
    m_size = CSize(info.width, info.height);
    if (info.colors == 0)
        return;
    try {
        auto palette = std::make_unique<CDibPalette>();
        palette->entries.resize(std::size_t(info.colors));
        for (int i = 0; i < info.colors; ++i) {
            const KesRgb rgb = KesDibColor(*m_dib, info, i);
            palette->entries[std::size_t(i)] = KesPaletteEntry{rgb.red, rgb.green, rgb.blue, 0};
        }
        m_palette = std::move(palette);
    } catch (const std::bad_alloc&) {
        // No memory for the palette: the object is left without its DIB.
        m_palette.reset();
        m_dib.reset();
        m_size = CSize(1, 1);
    }
}

int CDibFile::Load(const char* path)
{
    m_name = path;
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return 0;
    HGLOBALBLOCK dib;
    try {
        const std::uint64_t length = file.GetLength();
        BYTE header[kFileHeaderSize];
        if (length >= kFileHeaderSize && length - kFileHeaderSize <= 0xFFFFFFFFu
            && file.Read(header, kFileHeaderSize) == kFileHeaderSize && header[0] == 'B' && header[1] == 'M') {
            const unsigned rest = unsigned(length - kFileHeaderSize);
            dib = CByteBlock::Alloc(rest);
            if (dib && file.Read(dib->data(), rest) != rest)
                dib.reset();
        }
        file.Close();
    } catch (const CFileException&) {
        file.Abort();
        dib.reset();
    }
    // What is wrong with a DIB that was read but is refused, for the message's second line.
    std::string problem;
    if (KesDibInfo info; dib)
        KesReadDibInfo(dib.get(), info, &problem);
    ReplaceHDIB(std::move(dib));
    InitDIBData();
    if (m_dib)
        return 1;
    FileErrorMessage(IDS_FAILED_LOAD, path, problem.c_str());
    return 0;
}

bool CDibFile::WriteBmp(CFile& file)
{
    KesDibInfo info;
    if (!KesReadDibInfo(m_dib.get(), info) || info.headerSize != KES_DIB_INFO_HEADER)
        return false;
    // Rows: row length x height, which is also written into the header's image size; RLE: the
    // header's image size.
    const std::size_t dibBytes = info.bitsOffset + info.pixelBytes;
    // The layout was checked against the block; a file is never given bytes from beyond it.
    if (dibBytes > m_dib->size() || kFileHeaderSize + dibBytes > 0xFFFFFFFFu)
        return false;
    if (info.compression == KES_BI_RGB || info.compression == KES_BI_BITFIELDS)
        StoreLE32(m_dib->data() + 20, std::uint32_t(info.pixelBytes));
    BYTE header[kFileHeaderSize] = {'B', 'M'};
    StoreLE32(header + 2, std::uint32_t(kFileHeaderSize + dibBytes));
    StoreLE32(header + 10, std::uint32_t(kFileHeaderSize + info.bitsOffset));
    file.Write(header, kFileHeaderSize);
    file.Write(m_dib->data(), unsigned(dibBytes));
    return true;
}

bool CDibFile::ReadWritableScreen(KesDibInfo& info, const char* format)
{
    if (KesReadScreenDibInfo(m_dib.get(), info))
        return true;
    const std::string kind = std::string(format) + " files are written from pictures of ";
    KesDibInfo read;
    if (KesReadDibInfo(m_dib.get(), read) && read.bitCount != 1 && read.bitCount != 4)
        m_refusal = "The picture has " + std::to_string(read.bitCount) + " bits per pixel: " + kind +
                    "1 or 4 bits per pixel only.";
    else
        m_refusal = kind + "1 or 4 bits per pixel with the 40-byte header, uncompressed and at most 65535 "
                           "dots a side, only.";
    return false;
}

std::string CDibFile::ReadBackDifference(const char* writtenPath) const
{
    CDibFile back;
    std::vector<CString> complaints;
    int loaded = 0;
    {
        MessageCapture quiet;
        loaded = back.Load(writtenPath);
        complaints = quiet.Texts();
    }
    if (!loaded || !back.GetDibHandle()) {
        std::string complaint = complaints.empty() ? std::string() : complaints.back().GetString();
        const std::size_t lastBreak = complaint.rfind('\n');
        if (lastBreak != std::string::npos)
            complaint = complaint.substr(lastBreak + 1);
        // The reader's complaint is a sentence of its own: it keeps its full stop, and gets one only
        // when it has none.
        const bool stopped = !complaint.empty() && complaint.back() == '.';
        return "The picture as written does not load again" + (complaint.empty() ? "" : ": " + complaint) +
               (stopped ? "" : ".");
    }
    // The file holds the block up to the end of its pixels (WriteBmp): bytes of the block past them
    // are no part of the picture, and the only field a BMP file does not carry.
    const CByteBlock* read = back.GetDibHandle();
    KesDibInfo info;
    if (!KesReadDibInfo(m_dib.get(), info))
        return "The picture as written cannot be compared with the one saved.";
    const std::size_t held = info.bitsOffset + info.pixelBytes;
    if (read->size() != held || std::memcmp(read->data(), m_dib->data(), held) != 0)
        return "The picture as written reads back with other bytes than the one saved.";
    return std::string();
}

int CDibFile::Save(const char* path)
{
    return SaveThrough(
        path, [this](CFile& file) { return WriteBmp(file); },
        [this](const char* writtenPath) { return ReadBackDifference(writtenPath); });
}
