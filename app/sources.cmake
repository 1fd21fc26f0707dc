# Sources of app/, appended to the core library.
