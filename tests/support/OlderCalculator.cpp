/*
 * Turns steps of the older record protocol into sends and expectations on a CalculatorScript. Each
 * method hands its bytes to the script and returns the same object, so a chain of calls reads in
 * the order of the conversation. Headers and data records are framed here by the free function
 * Record, while end records come in whole and pass through as given.
 */
#include "tests/support/OlderCalculator.h"

namespace older {

Bytes Record(const Bytes& body)
{
    unsigned sum = 0;
    for (unsigned char byte : body)
        sum += byte;
    Bytes record{':'};
    record.insert(record.end(), body.begin(), body.end());
    // The checksum brings body and checksum to 0 modulo 256. For the body of EndRecord4 the sum is
    // 0x2DAA, its low byte 0xAA, and 0x100 - 0xAA gives 0x56. A low byte of 0 gives 0x100, which
    // the cast cuts to 0.
    record.push_back(static_cast<unsigned char>(0x100 - (sum & 0xFF)));
    return record;
}

Bytes EndRecord4()
{
    Bytes body = B("END");
    // Pads the three letters to 48 bytes, so the framed record is 50 bytes long.
    body.resize(48, 0xFF);
    return Record(body);
}

Bytes Records(const std::vector<Item>& items, const Bytes& end)
{
    Bytes all;
    auto append = [&all](const Bytes& bytes) { all.insert(all.end(), bytes.begin(), bytes.end()); };
    for (const Item& item : items) {
        append(Record(item.header));
        for (const Bytes& record : item.records)
            append(Record(record));
    }
    // Not framed again: the end already carries its own ':' and checksum, and an empty one adds
    // nothing.
    append(end);
    return all;
}

} // namespace older

using namespace older;

OlderCalculator& OlderCalculator::Call()
{
    return Send(B({kCall})).Expect(B({kCallAnswer}));
}

OlderCalculator& OlderCalculator::SendHeader(const Bytes& header, unsigned char answer)
{
    return Send(older::Record(header)).Expect(B({answer}));
}

OlderCalculator& OlderCalculator::SendRecord(const Bytes& record, unsigned char answer)
{
    return Send(older::Record(record)).Expect(B({answer}));
}

OlderCalculator& OlderCalculator::SendItem(const Item& item)
{
    // Both calls here rely on the default answer kOk, so an item the PC refuses must be scripted
    // with SendHeader and the other answer.
    SendHeader(item.header);
    for (const Bytes& record : item.records)
        SendRecord(record);
    return *this;
}

OlderCalculator& OlderCalculator::SendEnd(const Bytes& endRecord)
{
    return Send(endRecord);
}

OlderCalculator& OlderCalculator::Status(unsigned char status)
{
    return Send(B({status}));
}

OlderCalculator& OlderCalculator::AnswerCall()
{
    return Expect(B({kCall})).Send(B({kCallAnswer}));
}

OlderCalculator& OlderCalculator::ExpectHeader(const Bytes& header, unsigned char answer)
{
    return Expect(older::Record(header)).Status(answer);
}

OlderCalculator& OlderCalculator::ExpectRecord(const Bytes& record, unsigned char answer)
{
    return Expect(older::Record(record)).Status(answer);
}

OlderCalculator& OlderCalculator::ExpectRecords(const Item& item)
{
    for (const Bytes& record : item.records)
        ExpectRecord(record);
    return *this;
}

OlderCalculator& OlderCalculator::ExpectItem(const Item& item)
{
    return ExpectHeader(item.header).ExpectRecords(item);
}

OlderCalculator& OlderCalculator::ExpectEnd(const Bytes& endRecord)
{
    return Expect(endRecord);
}

OlderCalculator& OlderCalculator::ExpectStatus(unsigned char status)
{
    return Expect(B({status}));
}

OlderCalculator& OlderCalculator::Send(const Bytes& bytes)
{
    m_script.Send(bytes);
    return *this;
}

OlderCalculator& OlderCalculator::Expect(const Bytes& bytes)
{
    m_script.Expect(bytes, kPatience);
    return *this;
}

OlderCalculator& OlderCalculator::Wait(std::uint32_t ms)
{
    m_script.Wait(ms);
    return *this;
}

OlderCalculator& OlderCalculator::HangUp()
{
    m_script.HangUp();
    return *this;
}

OlderCalculator& OlderCalculator::Do(std::function<void()> action)
{
    m_script.Do(std::move(action));
    return *this;
}
