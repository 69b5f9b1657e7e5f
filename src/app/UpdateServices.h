#pragma once

class THauptForm;

// Hands the main window's start-up the update check and connects the manual link.
void connectUpdateServices(THauptForm *form);

// The start-up's update check against the server of [Update] Server; does nothing when the
// check at start is switched off. Returns at once: the check runs on in the event loop and
// opens the update window when it finds a newer version.
void CheckForUpdates();

// The main window's link "Handbuch öffnen": asks whether to look for a newer manual online,
// fetches it on Yes and opens the manual on Yes and No.
void Label7Click();
