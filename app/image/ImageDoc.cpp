/*
 * Holds one picture, takes it from a captured DIB or a bitmap file, and writes it as BMP, TIFF or
 * PCX. Whether m_image is set decides what the document can do: opening succeeds only if it is,
 * and saving without it fails. File Save, Save As and the question at closing all run through
 * DoSave, which settles the name and calls OnSaveDocument to write. The modified flag links these
 * paths, since it enables File Save and triggers the closing question, and only a successful write
 * or an open clears it.
 */
#include "app/image/ImageDoc.h"

#include <new>
#include <string>

#include "app/image/ImageHost.h"
#include "app/image/ImageLayout.h"
#include "app/image/ImageStrings.h"
#include "app/PcLinkAppStrings.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/FileProblems.h"
#include "common/Messages.h"
#include "common/images/DibFile.h"
#include "common/images/PcxFile.h"
#include "common/images/TiffFile.h"
#include "platform/HostFiles.h"
#include "platform/StringTable.h"
#include "platform/UserInterface.h"

CImageDoc::~CImageDoc() = default;

bool CImageDoc::OnNewDocument()
{
    // Dropped first, so a failure further down leaves an empty document rather than the former
    // picture.
    DeleteContents();
    HGLOBALBLOCK dib;
    // Only a bitmap is taken; anything else stays with whoever handed it over.
    CPcMultiDocTemplate* docTemplate = GetDocTemplate();
    // The kind is checked with Pending before TakePending removes the data. From here on the local
    // handle owns the block, so an early return frees it.
    if (docTemplate && std::holds_alternative<CByteBlock*>(docTemplate->Pending().data))
        dib.reset(std::get<CByteBlock*>(docTemplate->TakePending().data));
    if (!dib)
        return false;
    // The nothrow form gives null when memory runs out, and the check below turns that into a
    // plain false. The block's ownership moves into the image.
    auto image = std::unique_ptr<CDibFile>(new (std::nothrow) CDibFile(std::move(dib)));
    // A DIB whose layout does not fit its block is dropped by the image object: nothing to show.
    if (!image || !image->GetDibHandle())
        return false;
    m_image = std::move(image);
    // Also what makes CanFileSave true, so a fresh capture can be saved at once.
    SetModifiedFlag(true);
    return true;
}

bool CImageDoc::OnOpenDocument(const char* path)
{
    DeleteContents();
    // A bitmap that does not load says which file and what is wrong with it; other kinds are
    // written, never read: they open nothing, and say so.
    switch (GetImageFileType(path)) {
    case KES_IMAGE_BMP:
        // The outcome is read from m_image at the end, so the helper's own result is not needed
        // here.
        OpenNamingTheProblem(path, FileKind::Bitmap, "The file could not be read as a bitmap.", [&] {
            m_image.reset(ConstructImageFile(path));
            return m_image != nullptr;
        });
        break;
    case KES_IMAGE_TIF:
    case KES_IMAGE_PCX: {
        const char* kind = GetImageFileType(path) == KES_IMAGE_TIF ? "TIFF" : "PCX";
        const std::string reason = std::string(kind) +
                                   " pictures are written by this program, not read: only bitmaps (.bmp, .dib) open here.";
        UserInterface().MessageBox(CString(FileProblemMessage(path, reason).c_str()), MB_OK | MB_ICONEXCLAMATION, 0);
        break;
    }
    default:
        UserInterface().MessageBox(
            CString(FileProblemMessage(path, "This is no picture file that opens here: only bitmaps (.bmp, .dib) do.").c_str()),
            MB_OK | MB_ICONEXCLAMATION, 0);
        break;
    }
    // Cleared on failure too: an empty document has no changes to ask about.
    SetModifiedFlag(false);
    return m_image != nullptr;
}

void CImageDoc::DeleteContents() { m_image.reset(); }

bool CImageDoc::OnSaveDocument(const char* path)
{
    // The strings must be registered before ErrorMessage can look up the text for a wrong
    // extension.
    RegisterImageStrings();
    if (!m_image)
        return false;
    int saved = 0;
    switch (GetImageFileType(path)) {
    case KES_IMAGE_BMP:
        saved = m_image->Save(path);
        break;
    case KES_IMAGE_TIF: {
        // The writers take a copy, so the picture held here stays as it is.
        CTiffFile tiff(CopyHandle(m_image->GetDibHandle()));
        saved = tiff.Save(path);
        break;
    }
    case KES_IMAGE_PCX: {
        CPcxFile pcx(CopyHandle(m_image->GetDibHandle()));
        saved = pcx.Save(path);
        break;
    }
    default:
        ErrorMessage(IDS_IMAGE_INVALID_EXTENSION, path ? path : "");
        return false;
    }
    // A failed write keeps the flag, so the document still asks to be saved when it closes.
    if (saved)
        SetModifiedFlag(false);
    return saved != 0;
}

// A given path is used without asking. The document's path changes only after the write has
// succeeded, so a failed or cancelled save keeps the old one.
bool CImageDoc::DoSave(const char* path, bool replace)
{
    IImageHost& host = ImageHost();
    CString name(path);
    if (!path) {
        name = GetPathName();
        // A name is proposed only for a document without a path that is about to take the new
        // name; without replace the dialog starts from the current path, even an empty one.
        if (name.IsEmpty() && replace) {
            CString extension;
            if (GetDocTemplate())
                GetDocTemplate()->GetDocString(extension, CPcMultiDocTemplate::filterExt);
            name = ProposeImageFileName(GetTitle(), extension.IsEmpty() ? CString(".bmp") : extension);
        }
        if (!host.PromptFileName(false, IDS_IMAGE_SAVE_FILTER, name, nullptr, host.GetDataFolder()))
            return false;
    }
    // A failed save leaves the file as it was (the writers replace a file only once it is whole),
    // so nothing is removed here.
    if (!OnSaveDocument(name))
        return false;
    if (replace) {
        SetPathName(name);
        // Only bitmaps are listed, because OnOpenDocument would refuse a TIFF or PCX picked from
        // the recent files.
        if (GetImageFileType(name) == KES_IMAGE_BMP)
            host.AddToRecentFileList(name);
    }
    return true;
}

const char* CImageDoc::AccessiblePath() const
{
    const CString& path = GetPathName();
    // Null makes DoSave ask for a name, so a file that has vanished or become read-only leads to
    // the dialog instead of a failed write.
    return !path.IsEmpty() && CanReadAndWrite(path) ? path.GetString() : nullptr;
}

bool CImageDoc::OnFileSave()
{
    // An unmodified document is not written again and gives false, so false does not always mean a
    // failed save.
    if (!CanFileSave())
        return false;
    return DoSave(AccessiblePath(), true);
}

void CImageDoc::SetTitle(const char* title)
{
    CDocument::SetTitle(title);
    // Null leaves out no view, so each one is told of the new title.
    UpdateAllViews(nullptr);
}

bool CImageDoc::SaveModified()
{
    if (!IsModified())
        return true;
    RegisterPcLinkAppStrings();
    // The question names the path, else the title, else the text for an untitled document.
    CString name = GetPathName();
    if (name.IsEmpty())
        name = GetTitle();
    if (name.IsEmpty())
        name = LoadResString(IDS_UNTITLED);
    CString question;
    question.Format(LoadResString(IDS_ASK_TO_SAVE), name.GetString());
    switch (ImageHost().AskToSave(question)) {
    case SaveQuestionResult::save:
        // A cancelled dialog or a failed write gives false here, which keeps the document open
        // with its changes.
        return DoSave(AccessiblePath(), true);
    case SaveQuestionResult::discard:
        return true;
    case SaveQuestionResult::cancel:
        break;
    }
    return false;
}

// This and the two getters below answer without a picture too, so the view and frame can ask at
// any time; the pointers they return belong to the image and end with it.
CSize CImageDoc::GetImageSize() const { return m_image ? m_image->GetDataSize() : CSize(0, 0); }

const CDibPalette* CImageDoc::GetPalette() const { return m_image ? m_image->GetPalette() : nullptr; }

const CByteBlock* CImageDoc::GetDibHandle() const { return m_image ? m_image->GetDibHandle() : nullptr; }
