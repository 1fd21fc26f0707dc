# Sources of round/, appended to the core library.
