# Sources of ui/, appended to the core library.
