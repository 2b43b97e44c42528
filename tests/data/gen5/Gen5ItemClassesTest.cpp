// Generation-5 functions, graph and dynamic-graph memories, pictures, algebra items, setup records,
// add-ins and backups: the reference file of every class loaded and saved back byte for byte (each
// form from the other too), their views, their text blocks, and the collections they gather in.
#include <string>

#include "data/gen5/Gen5Header.h"
#include "data/gen5/Kes5Addin.h"
#include "data/gen5/Kes5Algebra.h"
#include "data/gen5/Kes5Collection.h"
#include "data/gen5/Kes5DynaMemory.h"
#include "data/gen5/Kes5Function.h"
#include "data/gen5/Kes5Special.h"
#include "tests/data/gen5/Gen5Test.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

using namespace gen5data;

namespace {
const char* const kClassesShape =
    "CKes5Function[CKes5GraphFunction CKes5RecursionFunction] CKes5FunctionMemory CKes5GraphMemory CKes5Picture "
    "CKes5DrawData[CKes5Special] "
    "CKes5AlgebraCollection[CKes5AlgebraAns CKes5AlgebraEqn CKes5AlgebraInputReplay CKes5AlgebraOutputReplay] "
    "CKes5CasVarMemory CKes5DynaMemCollection[CKes5DynaMemory CKes5DynaGraphMemory] CKes5Addin CKes5BackUp";

std::string Text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string ViewText(CKesmoObject* object, int item = 0)
{
    CEditBufferSink edit;
    object->Write(&edit, item);
    return edit.m_text.str();
}

// An item of type -2 (or another type) with the record as it stands.
older::Item Item(int type, const char* name, const Bytes& record, const Bytes& option = {})
{
    return {ItemHeader(type, B(name), unsigned(record.size()), option), {record}};
}

// A header of 38 bytes: the bytes given, then 0xFF.
Bytes Header(const Bytes& start)
{
    return gen4data::Filled(start, 38);
}

Bytes BigEndian(unsigned value)
{
    return Bytes{BYTE(value >> 24), BYTE(value >> 16), BYTE(value >> 8), BYTE(value)};
}

Bytes AddinHeader(unsigned capacity)
{
    return Header(B("ADD1") + B("ABCD") + BigEndian(2) + BigEndian(20) + BigEndian(capacity) + B("fls0"));
}

Bytes BackUpHeader(const char* type, unsigned capacity)
{
    return Header(B("BKU1") + B(type) + BigEndian(capacity));
}

Bytes Counting(int n, int start = 0)
{
    Bytes bytes;
    for (int i = 0; i < n; ++i)
        bytes.push_back(BYTE(start + i));
    return bytes;
}

class Gen5ItemClasses : public Gen5Test {
protected:
    ScratchFolder folder;
};
} // namespace

// ---- the reference file of every class -------------------------------------------------------------

TEST_F(Gen5ItemClasses, ReferenceRecordFileOfEveryClassLoadsAndSavesBackByteForByte)
{
    OwnedList list(LoadGen5RecordFile(Gen5VectorPath("classes.kes").c_str()));
    ASSERT_NE(list.get(), nullptr);
    ASSERT_EQ(Shape(list.get()), kClassesShape);
    const CString saved = folder.File("saved.kes");
    ASSERT_EQ(SaveGen5RecordFile(saved, list.get()), 1);
    EXPECT_EQ(HexBytes(ReadBytes(saved.str())), HexBytes(ReadBytes(Gen5VectorPath("classes.kes"))));
    const CString text = folder.File("saved.txt");
    ASSERT_EQ(SaveGen5TextFile(text, list.get()), 1);
    EXPECT_EQ(Text(ReadBytes(text.str())), Text(ReadBytes(Gen5VectorPath("classes.txt"))));
}

TEST_F(Gen5ItemClasses, ReferenceTextFileOfEveryClassLoadsAndSavesBackByteForByte)
{
    OwnedList list(LoadGen5TextFile(Gen5VectorPath("classes.txt").c_str()));
    ASSERT_NE(list.get(), nullptr);
    ASSERT_EQ(Shape(list.get()), kClassesShape);
    const CString saved = folder.File("saved.txt");
    ASSERT_EQ(SaveGen5TextFile(saved, list.get()), 1);
    EXPECT_EQ(Text(ReadBytes(saved.str())), Text(ReadBytes(Gen5VectorPath("classes.txt"))));
    const CString records = folder.File("saved.kes");
    ASSERT_EQ(SaveGen5RecordFile(records, list.get()), 1);
    EXPECT_EQ(HexBytes(ReadBytes(records.str())), HexBytes(ReadBytes(Gen5VectorPath("classes.kes"))));
}
