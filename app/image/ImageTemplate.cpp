#include "app/image/ImageTemplate.h"

#include "app/image/ImageDoc.h"
#include "app/image/ImageFrame.h"
#include "app/image/ImageStrings.h"
#include "app/image/ImageView.h"

const char* const kImageDocString = "\nImage\nImage file\nBitmap file (*.bmp;*.dib;*.tif;*.pcx)\n.bmp\n";

std::unique_ptr<CPcMultiDocTemplate> CreateImageTemplate()
{
    RegisterImageStrings();
    return std::make_unique<CPcMultiDocTemplate>(
        IDR_IMAGE_TYPE, kImageDocString, [] { return std::make_unique<CImageDoc>(); },
        [](CDocument&) -> CView* {
            // The frame comes up when the document is ready (CImageView::OnInitialUpdate).
            auto* frame = new CImageFrame;
            auto* view = new CImageView;
            frame->setWidget(view);
            return view;
        });
}
