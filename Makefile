# SPDX-License-Identifier: MIT
# The two everyday commands: `make run` and `make test` (and `make bench`,
# `make docs` for the manual's pictures, `make web` for the browser's page,
# `make fuzz` and `make soak` for faults found by random input; `make install`,
# `make uninstall` and `make package` put the system on the machine).
TEST_BUILD := build/test
RELEASE_BUILD := build/release
FUZZ_BUILD := build/fuzz
PACKAGE_OUT := build/package
PREFIX ?= /usr/local
JOBS := $(shell nproc 2>/dev/null || echo 2)
# Progress lines only: the build's own makes do not announce each directory.
MAKEFLAGS += --no-print-directory

.PHONY: all deps run test bench docs release tests web web-bench fuzz soak install uninstall package clean format

all: release

deps:
	@tools/install-deps.sh

release: deps
	@cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
		-DCMAKE_INSTALL_PREFIX="$(PREFIX)" >/dev/null
	@cmake --build $(RELEASE_BUILD) -j$(JOBS)

tests:
	@tools/install-deps.sh test
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZRN_SANITIZE=ON -DZRN_WERROR=ON >/dev/null
	@cmake --build $(TEST_BUILD) -j$(JOBS)

run: release
	@tools/run-demo.sh $(RELEASE_BUILD)/bin

test: tests
	@cd $(TEST_BUILD) && ctest --output-on-failure -j$(JOBS)

# The release build into PREFIX (default /usr/local), below DESTDIR if given.
install: release
	@DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD) --prefix "$(PREFIX)"

# Every file the last `make install` put there (the same DESTDIR, if any).
uninstall:
	@DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(RELEASE_BUILD)/install_manifest.txt \
		-P packaging/Uninstall.cmake

# build/package/zarno_VERSION_ARCH.deb and its -dbgsym, by dpkg-buildpackage
# from the source package in debian/ (DEB_BUILD_OPTIONS as usual).
package:
	@tools/install-deps.sh package
	@tools/build-package.sh $(PACKAGE_OUT)

# One libFuzzer target per reader, FUZZ_SECONDS (default 60) each.
fuzz:
	@tools/install-deps.sh test
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
		-DZRN_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) --target fuzzers -j$(JOBS)
	@tools/fuzz.py $(FUZZ_BUILD)

# SOAK_SESSIONS (default 1000) random sessions through the sanitizer build.
soak: tests
	@tools/soak.py $(TEST_BUILD)/bin

docs: release
	@tools/make-docs.sh $(RELEASE_BUILD)/bin docs/pictures

# The page, for a browser: serve build/web (python3 -m http.server -d build/web).
web:
	@tools/install-deps.sh web
	@tools/build-web.sh build/web

bench: release
	@tools/bench.sh $(RELEASE_BUILD)

# The page's script speed beside the native shell's (make bench runs it too).
web-bench: release
	@tools/web-bench.sh $(RELEASE_BUILD)/bin

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
