#pragma once

class THauptForm;

// Hands the main window's start-up and shut-down the database steps.
void connectDataServices(THauptForm *form);
