// The page of licence notices shown in the user's browser.
#pragma once

#include <string>

// Writes the page into the temporary folder when it is not there yet and asks the shell to
// open it; says so in a box when there is no temporary folder. Called by Game.license and by
// the window's Alt+L.
void ShowLicensePage();

// The page's path: "halvrin_license.html" in the temporary folder; false (and nothing
// written to `path`) when there is no temporary folder or the path would not fit `size`.
bool LicensePagePath(char* path, size_t size);

// The bytes of the page as stored: the notices (which hold no character HTML would need
// escaped) in a preformatted block, every line ending in a carriage return and a line feed.
std::string LicensePageBytes();
