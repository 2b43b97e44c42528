// The image windows' document template (menu 131): documents of screen images with their views in
// image frames of the host's workspace.
#pragma once
#include <memory>

#include "app/shell/DocTemplate.h"

enum : int { IDR_IMAGE_TYPE = 131 };

// The image template's document string.
extern const char* const kImageDocString;

std::unique_ptr<CPcMultiDocTemplate> CreateImageTemplate();
