# Sources of selection/, appended to the core library.
