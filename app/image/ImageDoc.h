// The image document: one screen image (a captured calculator screen or a BMP or DIB file), held as
// an image file object that loads, saves and hands out the picture. Saving picks the format by the
// extension: BMP, TIFF or PCX.
#pragma once
#include <memory>

#include "app/shell/Document.h"
#include "common/images/ImageFile.h"

class CImageDoc : public CDocument {
public:
    CImageDoc() = default;
    ~CImageDoc() override;

    // Takes the DIB handed over by the template (a captured screen); the new document is modified,
    // so that it asks to be saved when it closes. False when no readable DIB was handed over.
    bool OnNewDocument() override;
    // Loads a BMP or DIB file; false (no window) for any other file or one that does not load.
    bool OnOpenDocument(const char* path) override;
    void DeleteContents();

    // Writes the picture to `path` in the format of its extension; clears the modified flag on
    // success. Another extension gives "%s includes invalid extension" and false.
    bool OnSaveDocument(const char* path);
    // Saves to `path`, or (null) to a name asked for in the file dialog, proposing the document's
    // path or its title with ".bmp" in the data folder. With `replace` the name becomes the
    // document's path; BMP files enter the recent-file list. False when cancelled or not saved.
    bool DoSave(const char* path, bool replace);
    // File Save: to the document's path when that file can be read and written, else as Save As.
    bool OnFileSave();
    bool OnFileSaveAs() { return DoSave(nullptr, true); }
    bool CanFileSave() const { return IsModified(); }

    // The title goes to the windows too.
    void SetTitle(const char* title) override;

    // Asks whether to save the changes before the document closes; false keeps it open.
    bool SaveModified() override;

    // The picture, for the view and the frame (0 by 0, null when there is none).
    CSize GetImageSize() const;
    const CDibPalette* GetPalette() const;
    const CByteBlock* GetDibHandle() const;
    const CImageFile* GetImage() const { return m_image.get(); }

private:
    // The document's path when it names a file that can be read and written, else null.
    const char* AccessiblePath() const;

    std::unique_ptr<CImageFile> m_image;
};
