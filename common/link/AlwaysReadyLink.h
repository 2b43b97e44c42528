// A link that never opens a device: every handshake, code, status and raw byte step succeeds at
// once and nothing is shown. The in-memory record links (conversion tapes, CSV imports) build on it
// and answer only the record steps from memory.
#pragma once

template <class Link>
class CAlwaysReadyLink : public Link {
public:
    CAlwaysReadyLink() : Link(nullptr) {}

    int StartReception() override { return 1; }
    int EndReception() override { return 1; }
    int StartTransmission() override { return 1; }
    int EndTransmission() override { return 1; }
    int ReadCode(int, unsigned long) override { return 1; }
    int WriteCode(int) override { return 1; }
    int ReadStatus() override { return 1; }
    int WriteStatus(int) override { return 1; }
    int WriteHeaderRecordTrVer5(const unsigned char*, int) override { return 1; }
    int ReadBytes(unsigned char*, unsigned, unsigned long, unsigned long) override { return 1; }
    int WriteBytes(const unsigned char*, unsigned) override { return 1; }
    int Write(const unsigned char*, unsigned) override { return 1; }
    int ShowLinkError(int) override { return 1; }
    int ShowCommError(int) override { return 1; }
    void SetBarRange(long, long, int) override {}
    void SetBarRangeEx(long, long, const char*, int) override {}
    int TimeWait(unsigned long) override { return 1; }
};
