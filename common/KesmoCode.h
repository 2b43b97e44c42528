// The empty base of the calculator code converters (token text, display text, value cells, value
// records).
#pragma once

class CKesmoCode {
public:
    CKesmoCode() = default;
    ~CKesmoCode() = default;
    CKesmoCode(const CKesmoCode&) = default;
    CKesmoCode& operator=(const CKesmoCode&) = default;
};
