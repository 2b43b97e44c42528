// A settings store in memory for the application object's tests.
#pragma once
#include <map>
#include <string>
#include <utility>

#include "app/AppSettings.h"

class MemorySettingsStore : public ISettingsStore {
public:
    bool Read(const char* group, const char* key, CString& value) const override
    {
        auto it = values.find({group, key});
        if (it == values.end())
            return false;
        value = it->second.c_str();
        return true;
    }
    void Write(const char* group, const char* key, const CString& value) override
    {
        values[{group, key}] = value.str();
    }
    void Remove(const char* group, const char* key) override { values.erase({group, key}); }
    // The stored text, empty when there is none.
    std::string Get(const char* group, const char* key) const
    {
        auto it = values.find({group, key});
        return it == values.end() ? std::string() : it->second;
    }
    bool Flush() override
    {
        ++flushes;
        return true;
    }

    std::map<std::pair<std::string, std::string>, std::string> values;
    int flushes = 0;
};
