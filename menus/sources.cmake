# Sources of menus/, appended to the core library.
