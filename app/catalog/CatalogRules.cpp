/*
 * Holds the catalog's decisions and message texts apart from its windows: proposed file names,
 * whether a transfer needs a conversion, and what to say when one fails or loses data. Most
 * functions only compute a result from their arguments; AskBeforeConversion and TellConversionLost
 * also show a message box. Both of these add LeftOutText, which gets the names of the items the
 * target cannot hold from KESConverter::ItemsLeftOut. TablesLeftOut asks the converter the same
 * question for lists, matrices and files alone.
 */
#include "app/catalog/CatalogRules.h"

#include <string>
#include <vector>

#include "app/catalog/CatalogStrings.h"
#include "common/Messages.h"
#include "data/KesmoObject.h"
#include "platform/Collections.h"
#include "platform/StringTable.h"
#include "platform/UserInterface.h"
#include "data/convert/KESConverter.h"
#include "data/gen4/Kes4Image.h"
#include "data/gen5/Kes5Function.h"
#include "data/gen7/Kes7Classes.h"

CString ProposedCatalogName(const CString& title, const CString& extension)
{
    // The title is cut to 8 characters first and then at the first character from the set below.
    // "Sales #1 North" becomes "Sales #1" and then "Sales". A title that starts with such a
    // character leaves only the extension.
    CString name = title.Left(8);
    for (int i = 0; i < name.GetLength(); ++i) {
        const char ch = name[i];
        if (ch == ' ' || ch == '#' || ch == '%' || ch == ';' || ch == '/' || ch == '\\') {
            name = name.Left(i);
            break;
        }
    }
    return name + extension;
}

CString FileNameOfPath(const CString& path)
{
    // "/data/a.cat" gives "a.cat", a path without a slash comes back whole, and one that ends in a
    // slash gives an empty name.
    const int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

bool IsDotFileName(const CString& path, CString& shown)
{
    const CString name = FileNameOfPath(path);
    if (name.IsEmpty() || name[0] != '.')
        return false;
    // The cut is made at the last dot of the path: "/data/.cat" is shown as "/data/". When the
    // function answers false, the caller's text is left untouched.
    const int dot = path.ReverseFind('.');
    shown = dot >= 0 ? path.Left(dot) : path.Left(path.ReverseFind('/'));
    return true;
}

int GenerationOfModelType(int modelType)
{
    switch (modelType) {
    case 2: return 4;
    case 3: return 5;
    case 4: return 7;
    default: return 0;
    }
}

TransmitPlan PlanTransmit(int catalogGeneration, int modelType)
{
    // An unknown model type gives 0 here, which matches none of the generations 4, 5 and 7 and so
    // ends in Refuse. A generation 5 catalog with model type 2 has target 4 and is converted; a
    // generation 4 catalog with model type 4 has target 7 and is refused.
    const int target = GenerationOfModelType(modelType);
    // This test must come first: equal generations 4 or 5 would also pass the next one and be
    // converted for nothing.
    if (target == catalogGeneration)
        return TransmitPlan::SendAsIs;
    // The converter only turns one older generation into the other.
    if ((target == 4 || target == 5) && (catalogGeneration == 4 || catalogGeneration == 5))
        return TransmitPlan::Convert;
    return TransmitPlan::Refuse;
}

int ModelPaneStringId(int generation)
{
    // Any generation other than 4 or 5 gets the text of generation 7.
    return generation == 4 ? IDS_CATALOG_MODEL_GEN4 : generation == 5 ? IDS_CATALOG_MODEL_GEN5 : IDS_CATALOG_MODEL_GEN7;
}

std::string ConvertFailureText(int flags, const CString& item)
{
    // The whole value is compared, not a single bit, so this flag together with others gives the
    // general text below.
    if (flags == KESConverter::kMatrixImaginary7)
        return std::string("The complex number is contained.\n") + item.GetString() +
               ": main memory holds no matrix of complex values; nothing was written.";
    return std::string("Conversion Error occurred.\n") + item.GetString() +
           ": main memory could not take it (no room left, or a name or size it cannot hold); nothing was written.";
}

namespace {
// What the target lacks for the item a conversion out of main memory refused, by its flag.
std::string ConversionRefusalCause(int flags, int target, const std::string& model)
{
    // Several flags can be set at once, and the first match below decides the single cause that is
    // told. A failed read comes first, so it hides any other flag.
    if (flags & KESConverter::kImageWriteFailed)
        return "it could not be read from main memory";
    if (flags & KESConverter::kImaginaryPart4)
        return "it holds a complex value, and " + model + " holds no complex values in lists or matrices";
    // For target 4 the text says lists 1 to 6, for any other target 1 to 20.
    if (flags & KESConverter::kListNumberTooHigh)
        return "its number is too high: " + model + " has lists 1 to " + (target == 4 ? "6" : "20") + " only";
    if (flags & KESConverter::kListObjectTooLong5)
        return "it holds more lists than the 20 of " + model;
    // Either list flag leads here; the limit for matrices is mentioned only for target 4.
    if (flags & (KESConverter::kListTooLong4 | KESConverter::kListTooLong5))
        return "it is too long: a list of " + model + " holds at most 255 elements" +
               (target == 4 ? ", a matrix at most 255 rows and columns" : "");
    if (flags & KESConverter::kFunctionMemory4)
        return model + " has function memories 1 to 6 only";
    if (flags & KESConverter::kRecursionThird4)
        return model + " has no third recursion formula";
    // Reached when none of the flags tested above is set, so the message always names some cause.
    return model + " cannot hold it";
}
} // namespace

std::string ConversionRefusedText(const char* headline, int flags, const CString& item, int target,
                                  const CString& model, const std::string& outcome)
{
    // An empty item name still yields a readable sentence, and a null headline falls back to the
    // general one. The outcome is added unchanged after a full stop, so it should be a complete
    // sentence.
    const std::string what = item.IsEmpty() ? std::string("An item") : item.str();
    return std::string(headline ? headline : "Conversion Error occurred.") + "\n" + what + ": " +
           ConversionRefusalCause(flags, target, model.str()) + ". " + outcome;
}

std::string ConvertWriteFailureText(const CString& path)
{
    return std::string("Error!\n") + path.GetString() + " could not be written; the old file is as it was.";
}

bool IsBadConvertName(const CString& name)
{
    // A slash would make the name read as a folder and a file.
    return name.IsEmpty() || name.Find('/') >= 0;
}

std::string CatalogInNewestModelText(const CString& path)
{
    return "'" + FileNameOfPath(path).str() +
           "' is a catalog file, which the qz-5120 model type does not open.\n"
           "Choose the model type of its calculator under Tool > Model Type, then open it again.";
}

std::string PictureOpensNoWindowText(const CString& name)
{
    return "'" + name.str() +
           "' is a picture. Pictures have no text or grid form, so they do not open in a window here; "
           "send the picture to the calculator to see it.";
}

bool IsPictureObject(const CKesmoObject* object)
{
    // A dynamic_cast of null gives null, so a null object is simply not a picture.
    return dynamic_cast<const CKes4Picture*>(object) || dynamic_cast<const CKes5Picture*>(object) ||
           dynamic_cast<const CKes7Picture*>(object);
}

std::string LeftOutText(CObList* source, int target, const CString& targetName)
{
    const std::vector<CString> items = KESConverter::ItemsLeftOut(source, target);
    // Empty text when nothing is lost lets the callers append the result without a test of their
    // own.
    if (items.empty())
        return {};
    std::string text = "\n\nLeft out, as " + targetName.str() + " holds no such data: ";
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i ? ", " : "") + items[i].str();
    return text + ".";
}

namespace {
bool IsTableGroup(const CString& group)
{
    // "List" and "Matrix" must match exactly, while the file groups match by their first four
    // letters, so "File 1" counts and "List 1" does not.
    return group == "List" || group == "Matrix" || group.Left(4) == "File" || group.Left(4) == "FILE";
}
} // namespace

std::vector<CString> TablesLeftOut(CObList* source, int target)
{
    // The table objects alone, borrowed: the list does not own them.
    CObList tables;
    // A null source skips the loop and gives an empty result; entries that are not CKesmoObject
    // are passed over.
    for (POSITION pos = source ? source->GetHeadPosition() : nullptr; pos;) {
        auto* object = dynamic_cast<CKesmoObject*>(source->GetNext(pos));
        if (object && IsTableGroup(object->GetGroupName()))
            tables.AddTail(object);
    }
    std::vector<CString> names;
    if (!tables.IsEmpty())
        names = KESConverter::ItemsLeftOut(&tables, target);
    // Taken out only after the converter has read them. RemoveAll drops the entries without
    // deleting the objects, which still belong to the source.
    tables.RemoveAll();
    return names;
}

int AskBeforeConversion(int id, CObList* source, int target, const CString& targetName)
{
    const std::string text = LoadResString(id).str() + LeftOutText(source, target, targetName);
    // The box's own answer is returned, so the caller goes on only for IDOK.
    return UserInterface().MessageBox(CString(text.c_str()), MB_OKCANCEL | MB_ICONINFORMATION | MB_TASKMODAL, 0);
}

void TellConversionLost(CObList* source, int target, const CString& targetName)
{
    const std::string text = LoadResString(IDS_CATALOG_CONVERSION_LOST).str() + LeftOutText(source, target, targetName);
    // Only an OK button here: the user is informed and has nothing to decide, so the answer is
    // dropped.
    UserInterface().MessageBox(CString(text.c_str()), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL, 0);
}
