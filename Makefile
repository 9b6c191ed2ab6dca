# Conveniences over CMake. PREFIX and DESTDIR work as usual for install.
PREFIX ?= /usr/local
BUILD ?= build

.PHONY: all test play install clean

all:
	scripts/build $(BUILD)

test:
	scripts/test

play:
	scripts/play

# A plain Release build with every default: a compiler, CMake and ncurses, nothing more.
install:
	cmake -S . -B $(BUILD)-install -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD)-install
	DESTDIR=$(DESTDIR) cmake --install $(BUILD)-install

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-install $(BUILD)-release $(BUILD)-deb

.PHONY: bench
bench:
	bench/run $(BUILD)-bench
