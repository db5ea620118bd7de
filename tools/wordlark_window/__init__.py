"""Wordlark's own window on a private X display, driven and pictured from outside."""
