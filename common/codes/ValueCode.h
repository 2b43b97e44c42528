// Value records of the older generations (8-byte and 10-byte numbers, fractions, error values and
// short strings; a complex value is two records, real part first) as calculator token strings,
// and escaped ASCII text ("\EE", "\ab/c", "\{i}") back into records.
#pragma once
#include "common/codes/KesmoCode.h"
#include "platform/Types.h"

class CKesValueCode : public CKesTextCode {
public:
    enum { MAX_RECORD = 256 };

    CKesValueCode() = default;
    // Keeps the text for AsciiToValue.
    CKesValueCode(const char* text) : CKesTextCode(text) {}
    // Copies a record of `length` bytes (at most 256), for ValueToAscii.
    CKesValueCode(const unsigned char* record, int length);
    ~CKesValueCode() = default;
    CKesValueCode(const CKesValueCode&) = default;
    CKesValueCode& operator=(const CKesValueCode&) = default;

    CKesValueCode& operator=(const char* text)
    {
        m_text = text;
        return *this;
    }
    // Writes the held 8- or 10-byte record as a token string: `part` 0 a real value, 1 the real part
    // of a complex value, 2 the imaginary part after a non-empty real part, 3 the imaginary part
    // after an empty one.
    virtual void ValueToAscii(int part);
    // Parses the held text: `kind` 1 a number (`size` 1 an 8-byte record, 2 a 10-byte record,
    // 3 a complex pair of 8-byte records, 4 a complex pair of 10-byte records), 2 an error record,
    // 3 a string record. A text that does not parse leaves a record length of 0.
    virtual void AsciiToValue(int size, int kind);
    virtual CString GetAsciiCode() const { return m_text; }
    // The record buffer and the record length (0, 8, 10, 16 or 20).
    virtual unsigned char* GetValueCode(int& length)
    {
        length = m_recordLength;
        return m_record;
    }

protected:
    CString Val8ToAscii(int part) const;
    CString Val10ToAscii(int part) const;
    CString FractionToAscii(int size, int part) const;
    CString ErrorToAscii() const;
    CString StringToAscii() const;
    // The parsers fill the given zeroed record and return it, or return null when the text does
    // not parse. `complexFlag` adds 8 to the sign nibble of a 10-byte record.
    static BYTE* AsciiToVal8(BYTE* record, const CString& text);
    static BYTE* AsciiToVal10(BYTE* record, const CString& text, int complexFlag);
    static BYTE* AsciiToFraction(BYTE* record, int size, const CString& text, int complexFlag);
    BYTE* AsciiToComplexVal8(BYTE* record);
    BYTE* AsciiToComplexVal10(BYTE* record);
    BYTE* AsciiToError(BYTE* record) const;
    BYTE* AsciiToString(BYTE* record) const;
    void GetComplexString();
    static int GetValueType(const CString& text, int pos);

private:
    BYTE m_record[MAX_RECORD] = {};
    int m_recordLength = 0;
    CString m_realText;
    CString m_imagText;
};
