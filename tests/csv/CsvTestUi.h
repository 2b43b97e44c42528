// The scripted user interface with answers for the CSV exchange's dialogs. A fixture installs it
// for one test and puts the runner's one back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <utility>

#include "tests/support/ScriptedUserInterface.h"

// Stands in for the user in CSV tests: constructing it makes it the current interface, and
// destroying it installs the one from TestUi(), whatever was current before. A test first queues
// answers with the Expect methods, then runs the code under test, whose dialog calls each take the
// oldest answer of their own kind. Order is therefore kept within one kind of dialog but not
// checked between kinds. Calls are also recorded in the public vectors, and a call with no answer
// queued fails the test and acts as cancelled.
class CsvTestUi : public ScriptedUserInterface {
public:
    CsvTestUi() { SetUserInterface(this); }
    ~CsvTestUi() override { SetUserInterface(&TestUi()); }

    // "This file already exists" answered with Save under `name`, Skip or Cancel.
    void ExpectFileExists(int answer, const char* name = nullptr)
    {
        // A null name is stored as an empty string, which later leaves the offered name as it is.
        m_exists.push_back({answer, name ? CString(name) : CString()});
    }
    // A folder dialog: each typed folder is offered to the dialog's rules in turn until one is
    // accepted; none left: cancelled.
    void ExpectFolder(std::vector<CString> typed) { m_folders.push_back(std::move(typed)); }
    // A CSV open dialog: each answer is offered in turn; none left: cancelled.
    void ExpectCsvOpen(std::vector<CsvOpenAnswer> answers) { m_opens.push_back(std::move(answers)); }
    // An empty path stands for a cancelled dialog.
    void ExpectSaveType(CString path, short type) { m_saves.push_back({path, type}); }

    int FileExistsQuestion(CString& name) override
    {
        // Recorded before any edit, so this is the name offered: after an answer of "B", the next
        // question's entry can show "B.CSV".
        shownNames.push_back(name);
        if (m_exists.empty()) {
            ADD_FAILURE() << "unexpected file-exists question for " << name.GetString();
            return FileExistsCancel;
        }
        // Copies the pair, so both parts outlive the pop.
        auto [answer, edited] = m_exists.front();
        m_exists.pop_front();
        if (answer == FileExistsSave && !edited.IsEmpty())
            name = edited;
        return answer;
    }
    bool EditFolderDialog(const CString& title, CString& folder,
                          const std::function<bool(CString&)>& accept) override
    {
        folderTitles.push_back(title);
        folderStarts.push_back(folder);
        if (m_folders.empty()) {
            ADD_FAILURE() << "unexpected folder dialog";
            return false;
        }
        std::vector<CString> typed = m_folders.front();
        m_folders.pop_front();
        // Each choice is a copy that accept may rewrite; the caller gets the rewritten text, and
        // its folder stays unchanged if all are refused.
        for (CString choice : typed)
            if (accept(choice)) {
                folder = choice;
                return true;
            }
        return false;
    }
    bool CsvOpenDialog(const CsvOpenRequest& request, CsvOpenAnswer& answer,
                       const std::function<bool(CsvOpenAnswer&)>& accept) override
    {
        openRequests.push_back(request);
        openStarts.push_back(answer);
        if (m_opens.empty()) {
            ADD_FAILURE() << "unexpected CSV open dialog";
            return false;
        }
        std::vector<CsvOpenAnswer> answers = m_opens.front();
        m_opens.pop_front();
        // One queued entry serves one dialog, however many of its answers are refused.
        for (CsvOpenAnswer choice : answers)
            if (accept(choice)) {
                answer = choice;
                return true;
            }
        return false;
    }
    bool SaveTypeDialog(const FileDialogRequest& request, CString& path, short& saveType) override
    {
        saveRequests.push_back(request);
        saveTypesIn.push_back(saveType);
        if (m_saves.empty()) {
            ADD_FAILURE() << "unexpected save dialog";
            return false;
        }
        auto [chosen, type] = m_saves.front();
        m_saves.pop_front();
        // Leaves path and saveType untouched, as the entry is already used up.
        if (chosen.IsEmpty())
            return false;
        path = chosen;
        saveType = type;
        return true;
    }
    void VerifyCsv()
    {
        // A failure here does not return, so the base class check below still runs.
        EXPECT_TRUE(m_exists.empty() && m_folders.empty() && m_opens.empty() && m_saves.empty())
            << "unused dialog answers";
        VerifyAndClear();
    }

    std::vector<CString> shownNames;
    std::vector<CString> folderTitles, folderStarts;
    std::vector<CsvOpenRequest> openRequests;
    std::vector<CsvOpenAnswer> openStarts;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<short> saveTypesIn;

private:
    std::deque<std::pair<int, CString>> m_exists;
    std::deque<std::vector<CString>> m_folders;
    std::deque<std::vector<CsvOpenAnswer>> m_opens;
    std::deque<std::pair<CString, short>> m_saves;
};
