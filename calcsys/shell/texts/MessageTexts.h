// The English message texts, drawn up in messages-en.txt and turned into
// MessageTexts.cpp by gen_message_table.py.
#pragma once

constexpr int kMessageLastId = 729;
extern const char* const kEnglishMessageTexts[kMessageLastId + 1];
