# Sources of results/, appended to the core library.
