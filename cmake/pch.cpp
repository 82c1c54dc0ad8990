// The owner of a precompiled header has to compile something.
