// The base of every generation-5 data object. It fixes the 38-byte tagged header
// (gen5/Gen5Header.h), chooses the data class from a header, runs generation-5 records over the
// older link protocol, calculator record files and calculator text files, and opens every transfer
// with the model ("MDL1") exchange and ends it with the end header ("END1"). The data classes give
// their record lengths, names and text forms through the virtual operations.
//
// An item is one header; its data follows in parts (GetDataCount), each part GetPartRecordCount
// records of GetDataLength bytes. Every generation-5 item normally has one part of one record.
#pragma once
#include "data/KesmoOlderObject.h"

class CKesmoObject5 : public CKesmoOlderObject {
    DECLARE_DYNCREATE(CKesmoObject5)
public:
    using CKesmoObject::ReadDataRecord;

    CKesmoObject5();
    ~CKesmoObject5() override = default;

    CKesmoObject* ConstructObject() override;
    short GetObjectVersion() override;
    // The bar follows the bytes of the item's first record; the label is the group and the item's
    // name in display characters.
    void SetBarRange(CLinkCom* link) override;
    // Moves past the frame lines that the base header reader gave (a class that reads no header
    // lines of its own would otherwise meet its block again); 0 when one is missing.
    int ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length) override;

    // The records of the current part of the last item, appended.
    int ReadDataRecord(CKesmoBinaryFile* file, unsigned& length) override;
    // As for a file; a part that brought bytes is acknowledged with 0x06.
    int ReadDataRecord(CLinkCom* link, unsigned& length) override;
    virtual CString GetOptionName(int item);

    // 1 to 8 by the header's tag (gen5::kTags), 0 when none.
    static int GetKesmoObjectType(const BYTE* header);
    // A new empty object of the class that the header chooses; null for "MDL1", "END1", an
    // unknown tag, an item header without a class or a failed allocation.
    static CKesmoObject5* ConstructKesmoObject(const BYTE* header, int length);
    static int IsEndOfKesmoHeader(const BYTE* header, int length);
    // 0: generation 5 has no screen-image header.
    static int IsScreenImage(const BYTE* header, int length);

    static int ReadKesmoHeader(CLinkCom* link, BYTE* header, int& length);
    static int ReadKesmoHeader(CKesmoBinaryFile* file, BYTE* header, int& length);
    // The frame lines of the next text block into a 38-byte header (0xFF where the text gives
    // nothing): 1 with length 38, or length 0 at the end of the file when `endAllowed`; 0 on a
    // fault. The reading position is put back, so that the class reads the same lines again.
    static int ReadKesmoHeader(CKesmoTextFile* file, BYTE* header, int& length, BYTE endAllowed);

    // Reception after the model exchange: `header` is the first header that is not "MDL1", read but
    // not answered. Objects are built header by header into a new list that the caller owns; null on
    // failure.
    static CObList* ReceiveLinkData(CLinkCom* link, BYTE* header, int length);
    // Sends the list; at the top level (nested 0) the model exchange opens the transfer and the end
    // header closes it when the last object asks for it. An empty list sends nothing.
    static int TransmitLinkData(CLinkCom* link, CObList* list, int nested);
    // Answers the calculator's model header (the PC receives): the header goes back unchanged; when
    // the calculator then asks for its own line settings (0x15), the port is opened again with them.
    static int SendCommAdvisabilityCode(CLinkCom* link, const BYTE* header, int twoStopBits);
    // Opens a transmission with the PC's model header and reads the calculator's answer.
    static int ReceiveCommAdvisabilityCode(CLinkCom* link);
    // The serial option string for the line settings of a model header on our port:
    // "COM1:38400:NONE:BIT8:STOP1". Empty when the header's baud rate is not decimal digits (with
    // nothing but 0xFF fill after them) naming a rate of the option keyword table, or its parity
    // letter is not 'E', 'N' or 'O': the calculator chooses only the line settings, never the port.
    static CString GetCommOption(const BYTE* header, const CString& portName, int twoStopBits);
    static int WriteEndHeader(CLinkCom* link);

    // Reads a record file after its first header (read by the caller) into a new list.
    static CObList* LoadKesmoBinaryFile(CKesmoBinaryFile* file, BYTE* header, int length);
    static int SaveKesmoBinaryFile(CKesmoBinaryFile* file, CObList* list, int nested);
    // Reads a whole text file from its first line into a new list; a parse error is shown once.
    static CObList* LoadKesmoTextFile(CKesmoTextFile* file, BYTE* header, int length);
    static int SaveKesmoTextFile(CKesmoTextFile* file, CObList* list, int nested);

    // The replace answer remembered for items of dynamic-graph memories during one transmission
    // (0 none, 0x06 replace, 0x15 skip); every top-level transmission starts without one.
    static int GetRememberedReplaceAnswer();

    // Calculator characters of generation 5 in display characters.
    static CString DisplayText(const BYTE* codes, int count);
    static CString DisplayText(const CString& codes)
    {
        return DisplayText(reinterpret_cast<const BYTE*>(codes.GetString()), codes.GetLength());
    }

protected:
    // The progress of one item: the counters cleared and, when the item's first record is not
    // empty, the bar from 0 to its length under `label`.
    void SetItemBarRange(CLinkCom* link, int item, int part, const CString& label);
    // The item and part that the progress shows: the ones being sent, or the first ones.
    void GetBarItem(CLinkCom* link, int& item, int& part) const;

    // The calculator already holds the item: asks the user whether to replace it (items of
    // dynamic-graph memories: the answer given earlier in this transfer) and answers the calculator.
    int AnswerItemHeld(CLinkCom* link, int item) override;
};
