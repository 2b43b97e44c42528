// The rules of the shared small dialogs, without any toolkit: the answers of the five-button save
// prompt, the length rule of names, and how a Save dialog's typed name follows the chosen file type.
#pragma once
#include "platform/CString.h"
#include "platform/Types.h"

// Answers of the save prompt asked while several documents close in one go.
enum SaveConfirmResult : int {
    SAVECONFIRM_YES = IDYES,          // save this document
    SAVECONFIRM_NO = IDNO,            // close this one without saving
    SAVECONFIRM_ALL_SAVE = 52006,     // save this and every further document without asking
    SAVECONFIRM_ALL_CLOSE = 52007,    // close this and every further document without saving
    SAVECONFIRM_CANCEL = IDCANCEL,    // stop closing
};

// The save prompt's message wraps at four fifths of the screen width.
inline int SaveConfirmWrapWidth(int screenWidth) { return 4 * (screenWidth / 5); }

// Names typed into the New Item and name input dialogs are at most this long by default.
enum : int { DEFAULT_NAME_LIMIT = 8 };

// Whether `text` keeps within `limit` characters.
bool NameWithinLimit(const CString& text, int limit);
// The message shown when a name is too long.
CString NameLimitMessage(int limit);

// The typed name after the file type `label` was chosen in a Save dialog: the name without its
// extension (a '.' after the last '/'), or "*" when that leaves nothing, followed by the extension in
// the label (from its first '.' up to the first ';' or ')' after it). False, and `name` unchanged,
// when the label holds no such extension.
bool FollowTypeExtension(CString& name, const CString& label);
