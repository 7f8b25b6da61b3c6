#pragma once

// Serves the edited and locked picture copies of the user's temporary folder to pages under the
// "cvnpicture:" scheme: a page sees only copies kept for its own site (by the page key's domain),
// and nothing outside the folder. Installed once on the engine profile in use.
void EnsurePictureScheme();
