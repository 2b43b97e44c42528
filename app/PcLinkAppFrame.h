// The main frame as the application object starts it: creates the CMainFrame over the application,
// shows it, runs the view settings' commands through its router, and brings it forward when a later
// start asks.
#pragma once
#include <memory>

#include "app/PcLinkApp.h"

class CMainFrame;

class CMainFrameHost : public IAppFrame {
public:
    CMainFrameHost();
    ~CMainFrameHost() override;

    // The application the frame is made over (before CreateMainFrame).
    void SetApp(IMainFrameApp* app) { m_app = app; }
    CMainFrame* Frame() const { return m_frame.get(); }
    // Deletes the frame (after the application object has shut down).
    void DestroyMainFrame();

    bool CreateMainFrame() override;
    void ShowMainFrame() override;
    void SendFrameCommand(UINT id) override;
    void ActivateMainFrame() override;

private:
    IMainFrameApp* m_app = nullptr;
    std::unique_ptr<CMainFrame> m_frame;
};
