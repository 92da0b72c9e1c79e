#!/bin/sh
echo "not yet"; exit 77
