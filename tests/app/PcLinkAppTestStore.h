// A settings store in memory and a scripted file dialog for the application object's tests.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/AppSettings.h"
#include "app/PcLinkApp.h"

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

// The file dialog of the application: records what it was asked and answers from a queue (an empty
// answer cancels).
class RecordingDialogs : public IAppDialogs {
public:
    bool RunFileDialog(const PromptFileRequest& request, CString& path) override
    {
        requests.push_back(request);
        if (answers.empty()) {
            if (!cancelUnasked)
                ADD_FAILURE() << "unexpected file dialog";
            return false;
        }
        path = answers.front();
        answers.pop_front();
        return !path.IsEmpty();
    }
    void RunAboutBox() override {}
    bool RunCommDialog(CommDialogFields&) override { return false; }

    std::vector<PromptFileRequest> requests;
    std::deque<CString> answers;
    // A dialog asked with no answer queued is cancelled instead of failing the test.
    bool cancelUnasked = false;
};
