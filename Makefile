# Glimmerly: `make run` and `make test` do every step of the set-up.
#   make run [ARGS=/s]   install missing packages, build, lay out the install folder, start
#   make test            the same set-up, then every test
#   make bench           benchmarks (extra packages)
#   make asan            every test again, built with ASan/UBSan (in $(BUILD)-asan)
#   make fuzz            fuzz targets under ASan/UBSan (extra packages)

BUILD    ?= build
TYPE     ?= RelWithDebInfo
ARGS     ?= /c
JOBS     ?= $(shell nproc)
FUZZTIME ?= 30

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps deps-extra configure build run test asan bench fuzz clean

all: build

# Installs the packages of the list that are not installed yet.
define install_packages
	@missing=$$(grep -v -E '^\s*(#|$$)' $(1) | while read -r p; do \
	    dpkg-query -W -f='$${Status}' "$$p" 2>/dev/null | grep -q 'install ok installed' || echo "$$p"; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing:" $$missing; \
	    $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	    $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_packages,packages/debian.txt)

deps-extra: deps
	$(call install_packages,packages/debian-extra.txt)

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) -DGLIMMERLY_WERROR=ON

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/bin && ./glimmerly $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The sanitizers' settings hold for the build too: it runs our picture generator.
# Leaks inside the system's libraries (D-Bus) are suppressed by name there.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp:print_suppressions=0
LAUNCHER := $(shell command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

asan: deps
	@[ -f $(BUILD)-asan/build.ninja ] || cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) \
	    -DGLIMMERLY_WERROR=ON -DGLIMMERLY_SANITIZE=ON $(LAUNCHER)
	$(SANITIZER_ENV) cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps-extra
	@[ -f $(BUILD)-bench/build.ninja ] || cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLIMMERLY_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	bench/run-benchmarks.sh $(BUILD)-bench

fuzz: deps-extra
	@[ -f $(BUILD)-fuzz/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	    -DGLIMMERLY_FUZZ=ON -DGLIMMERLY_TESTS=OFF $(LAUNCHER)
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	fuzz/run-fuzzers.sh $(BUILD)-fuzz $(FUZZTIME)

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-bench $(BUILD)-fuzz
