// The image windows' document template (menu 131) on its own, as tests and tools make it; the
// program's is made by the application object from ImageDocumentFactory and ImageViewFactory.
#pragma once
#include <memory>

#include "app/shell/DocTemplate.h"

enum : int { IDR_IMAGE_TYPE = 131 };

std::unique_ptr<CPcMultiDocTemplate> CreateImageTemplate();
