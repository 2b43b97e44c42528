// Command bodies that the scripted generation-7 calculator expects or sends in the browser tests:
// main-memory items, storage entries and storage commands, and the identity it answers with.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/link/Kes7Packet.h"
#include "common/link/LinkCom7.h"
#include "data/KesObjList.h"
#include "data/gen7/McsImageFiles.h"
#include "tests/support/Gen7Calculator.h"

inline const Bytes kCalculatorIdentity = B({0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                                            0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F});

// The body of a main-memory item packet.
inline Bytes MainItem(const char* folder, const char* name, const char* group, std::size_t size)
{
    return gen7::DataCommon("00", 0x01, std::uint32_t(size), {folder, name, group, "", "", ""});
}

// The body of a storage entry (a folder when `file` is empty).
inline Bytes StorageBody(std::size_t size, const char* folder, const char* file)
{
    return gen7::DataCommon("00", 0x80, std::uint32_t(size), {folder, file, "", "", "fls0", ""});
}

// A storage command to the calculator's storage memory (listing, new folder, optimisation).
inline Bytes StorageCommand(const char* field0)
{
    return gen7::DataCommon("00", 0x80, 0, {field0, "", "", "", "fls0", ""});
}

// The calculator takes every item of the PC main-memory image `list` in its order (the letter
// variables and setup that every main-memory image holds among them), each as the list keeps it.
inline void ScriptMainImageSent(Gen7Calculator& calc, CObList* list)
{
    calc.Connect(kCalculatorIdentity, "MYCALC");
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        for (int i = 0; i < object->GetItemCount(); ++i) {
            int length = 0;
            const BYTE* packet = object->GetItem(i, length);
            ASSERT_GE(length, int(KES7_BODY_OFFSET));
            const std::string code(packet + 1, packet + 3);
            const BYTE* from = packet + KES7_BODY_OFFSET;
            Bytes body(from, from + CLinkCom7::GetPacketBodySize(packet));
            // Main-memory items the calculator never asks about (the letters) go with the
            // option that replaces them at once; the setup packets go as they are.
            if (code == "25") {
                const char* option = object->IsOverWrite() == 1 ? "00" : "02";
                std::copy(option, option + 2, body.begin());
            }
            calc.ExpectCommand(code, body).Ack();
            int owned = 0;
            BYTE* data = object->GetRecord(i, length, &owned);
            if (length > 0)
                calc.ReceiveData(code, Bytes(data, data + length));
            if (owned)
                CKesmoObject::FreeBuffer(data);
        }
    }
}

// The same for the image file at `path`, in the order the file keeps.
inline void ScriptMainImageSent(Gen7Calculator& calc, const CString& path)
{
    CObList* list = LoadKesmoMcsFile(path, nullptr);
    ASSERT_NE(list, nullptr);
    ScriptMainImageSent(calc, list);
    DestroyKesObjList(list);
}
