// The target the precompiled headers are built for.
