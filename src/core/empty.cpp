// Keeps an object library valid while its directory has no sources yet.
