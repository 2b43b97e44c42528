/*
 * Builds the image windows' document template from its resource id, its document string and the
 * two factories.
 */
#include "app/image/ImageTemplate.h"

#include "app/PcLinkApp.h"
#include "app/image/ImageAppHost.h"

std::unique_ptr<CPcMultiDocTemplate> CreateImageTemplate()
{
    return std::make_unique<CPcMultiDocTemplate>(IDR_IMAGE_TYPE, DocTemplateDocString(TEMPLATE_IMAGE),
                                                 ImageDocumentFactory(), ImageViewFactory());
}
