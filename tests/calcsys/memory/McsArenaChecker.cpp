/*
 * Turns the numeric result of the library's image check into text that a test can print:
 * McsArenaCheck runs the check on the arena at the current base and passes a fault code through
 * McsImageFaultName.
 */
#include "McsArenaChecker.h"

#include "calcsys/memory/McsArena.h"

std::string McsImageFaultName(int fault)
{
    switch (fault) {
    case MCS_IMAGE_SOUND: return "sound";
    case MCS_IMAGE_SHORT: return "image too short";
    case MCS_IMAGE_MARKS: return "marks out of order";
    case MCS_IMAGE_CURRENT_DIR: return "current directory location";
    case MCS_IMAGE_DIR_TABLE: return "directory table location";
    case MCS_IMAGE_FREE_DIR: return "free directory entry holds items or flags";
    case MCS_IMAGE_DIR_COUNT: return "item table runs past the low mark";
    case MCS_IMAGE_ITEM_ORDER: return "item names not in ascending order";
    case MCS_IMAGE_ITEM_OFFSET: return "item data offset";
    case MCS_IMAGE_ITEM_SIZE: return "item size";
    case MCS_IMAGE_ITEM_DIR: return "item entry bytes 18-19";
    case MCS_IMAGE_AREA_END: return "item area does not end at the low mark";
    case MCS_IMAGE_DESCRIPTOR: return "lowest descriptor not on a descriptor boundary";
    case MCS_IMAGE_BLOCKS: return "blocks do not reach down to the high mark";
    // A code without a case still gives readable text, so 99 would come out as "fault 99".
    default: return "fault " + std::to_string(fault);
    }
}

std::string McsArenaCheck()
{
    const McsImageFault fault = McsValidateImage(McsArenaBase(), kMcsArenaSize);
    // A sound arena becomes the empty string here, so callers compare the result with "".
    return fault == MCS_IMAGE_SOUND ? std::string() : McsImageFaultName(fault);
}
